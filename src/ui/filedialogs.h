// The document file dialogs of the MetaTags and Doorways pages: the filter as the dialog
// takes it, and the open and save dialogs (a save dialog adds the default extension when the
// typed name has none).
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace qs {

// "caption|patterns|caption|patterns..." (patterns separated by ";") as Qt's
// "caption (patterns);;...". "*.*" matches every file, also one without a dot.
QString DialogFilter(const std::string& filter);

// Stand-ins for tests: (title, filter) -> the chosen path, or an empty text for Cancel.
using TPickFile = std::function<QString(const QString& title, const QString& filter)>;

// Each dialog, named by `name`, opens in the folder of the file last chosen in it (this
// session), or in the user's home folder: never in the folder the program was started from.
TPickFile OpenFileDialog(QWidget* parent, const QString& name);
TPickFile SaveFileDialog(QWidget* parent, const QString& defaultSuffix, const QString& name);

// The folder a named dialog opens in: that of the file last chosen in it, while that folder
// exists; else `fallback`, or the home folder without one. And noting the file chosen.
QString DialogStartFolder(const QString& name, const QString& fallback = {});
void RememberDialogFile(const QString& name, const QString& chosen);

}  // namespace qs
