// The help window: on top of the others, showing the pages of \data\help\ with a menu of
// topics. It opens maximised until the user gives it a size of their own, which it keeps
// in \dfd.ini.
#pragma once

#include <QMainWindow>
#include <string>

#include "base/appfolder.h"
#include "base/dialogs.h"
#include "base/langtable.h"

class QMenu;
class QTextBrowser;

namespace qs {

class THelpForm : public QMainWindow {
  Q_OBJECT
 public:
  // `dialogs` says when the window's place cannot be read or written; none: it keeps its
  // place for this session without a word.
  THelpForm(const TAppFolder& folder, IDialogs* dialogs = nullptr, QWidget* parent = nullptr);

  // Shows the window on the page (a file name of the help folder), in the table's language
  // where that language has the page.
  void ShowTopic(const std::string& file);
  QString CurrentFile() const;
  // The topic menu and the caption in the table's language.
  void ApplyTable(const TLanguageTable& table);

 private:
  std::string PagePath(const std::string& file) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // The pages' folder in the table's language, relative to the application folder.
  std::string helpFolder_;
  TAppFolder folder_;
  QTextBrowser* view_;
  QMenu* topics_;
  class TWindowPlace* place_;
};

}  // namespace qs
