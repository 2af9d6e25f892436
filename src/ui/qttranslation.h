// Qt's own texts (the standard buttons, the file and colour dialogs, the line edits' menus) in
// the language table's language: the translation the table names, installed into the
// application while the table is in effect.
#pragma once

#include <QString>
#include <QTranslator>
#include <memory>
#include <string>

#include "base/langtable.h"

namespace qs {

class TQtTranslation {
 public:
  // `folder`: where Qt's translations lie (by default the folder Qt was built to use).
  explicit TQtTranslation(QString folder = {});
  ~TQtTranslation();
  TQtTranslation(const TQtTranslation&) = delete;
  TQtTranslation& operator=(const TQtTranslation&) = delete;

  // Installs the translation that goes with the table (QtTranslationFile) in place of the one
  // installed before, or none: Qt's texts are then its own English. A file that is missing or
  // does not load leaves them in English without a word; Qt's own widgets take the texts when
  // they are next made, and its buttons at once.
  void Apply(const TLanguageTable& table);
  // The file installed now, or an empty text.
  const std::string& Installed() const { return installed_; }

 private:
  void Remove();

  QString folder_;
  std::string installed_;
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace qs
