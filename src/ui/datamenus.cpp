// The main window's data commands: a domain's projects exported as CSV and imported from it
// (Projects > Domains), the application folder backed up and restored (Options).
#include <QAction>
#include <QCoreApplication>
#include <QDate>

#include "base/errors.h"
#include "base/filesystem.h"
#include "projects/projectcsv.h"
#include "store/backup.h"
#include "ui/filedialogs.h"
#include "ui/mainform.h"
#include "ui/uierrors.h"

namespace qs {
namespace {
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
}  // namespace

QString TForm1::PickDataFile(bool save, const char* titleKey, const QString& filter,
                             const QString& suffix) {
  const QString title = Q(summit_.state.languageTable.Lookup(titleKey));
  // Each of these dialogs remembers its own folder, named by its title's key.
  const QString name = QString::fromLatin1(titleKey);
  if (save)
    return pickSaveFile ? pickSaveFile(title, filter)
                        : SaveFileDialog(this, suffix, name)(title, filter);
  return pickOpenFile ? pickOpenFile(title, filter) : OpenFileDialog(this, name)(title, filter);
}

void TForm1::ExportDomain() {
  const std::string domain = editor_.CurrentDomain();
  if (domain.empty()) {
    dialogs_->Message(summit_.state.languageTable.Lookup("nodomainselect"), TMsgDlgType::Error);
    return;
  }
  const QString path =
      PickDataFile(true, "domainexport", QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  Guarded(*dialogs_, [&] {
    WriteFileAtomically(path.toStdString(), ProjectsCsv(editor_.Store(), domain));
    dialogs_->Message(summit_.state.languageTable.Lookup("exportdone") + " " + path.toStdString(),
                      TMsgDlgType::Information);
  });
}

void TForm1::ImportDomainCsv() {
  if (editor_.CurrentDomain().empty()) {
    dialogs_->Message(summit_.state.languageTable.Lookup("nodomainselect"), TMsgDlgType::Error);
    return;
  }
  const QString path = PickDataFile(false, "domainimportcsv", QStringLiteral("CSV (*.csv);;* (*)"),
                                    QStringLiteral("csv"));
  if (path.isEmpty()) return;
  Run([&] {
    const std::optional<std::string> csv = ReadFileBytes(path.toStdString());
    if (!csv) throw IoError("Cannot read " + path.toStdString() + ": no such file");
    const std::vector<std::string> added = ImportProjectsCsv(editor_, *csv);
    dialogs_->Message(
        summit_.state.languageTable.Lookup("importcsvdone") + " " + std::to_string(added.size()),
        TMsgDlgType::Information);
  });
}

void TForm1::BackUpFolder() {
  const QString path = PickDataFile(true, "backupmenu", QStringLiteral("tar.gz (*.tar.gz)"),
                                    QStringLiteral("tar.gz"));
  if (path.isEmpty()) return;
  Guarded(*dialogs_, [&] {
    WriteBackup(summit_.state.folder.Root(), path.toStdString());
    dialogs_->Message(summit_.state.languageTable.Lookup("backupdone") + " " + path.toStdString(),
                      TMsgDlgType::Information);
  });
}

void TForm1::RestoreFolder() {
  const QString path = PickDataFile(false, "restoremenu",
                                    QStringLiteral("tar.gz (*.tar.gz *.tgz);;* (*)"), QString());
  if (path.isEmpty() || !dialogs_->Ask(summit_.state.languageTable.Lookup("restoreask"))) return;
  // The engine tables' changes not yet on disk go to the folder they belong to now; with
  // nothing left to write, closing the program writes nothing into the restored folder.
  summit_.catalogue.SaveNow();
  const bool restored =
      Guarded(*dialogs_, [&] { RestoreBackup(path.toStdString(), summit_.state.folder.Root()); });
  if (!restored) return;
  dialogs_->Message(summit_.state.languageTable.Lookup("restoredone"), TMsgDlgType::Information);
  sessionEnding_ = true;
  close();
}

}  // namespace qs
