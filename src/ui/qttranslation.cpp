#include "ui/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "app/languagechoice.h"

namespace qs {

TQtTranslation::TQtTranslation(QString folder)
    : folder_(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                               : std::move(folder)) {}

TQtTranslation::~TQtTranslation() {
  Remove();
}

void TQtTranslation::Remove() {
  if (!translator_) return;
  QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  installed_.clear();
}

void TQtTranslation::Apply(const TLanguageTable& table) {
  const std::string file = QtTranslationFile(table, folder_.toStdString());
  if (file == installed_) return;  // each change of language tells every widget again
  Remove();
  if (file.empty()) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QString::fromStdString(file))) return;
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  installed_ = file;
}

}  // namespace qs
