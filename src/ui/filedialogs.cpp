#include "ui/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace qs {

QString DialogFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns)
      if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
    entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

namespace {

QHash<QString, QString>& LastFolders() {
  static QHash<QString, QString> folders;
  return folders;
}

}  // namespace

QString DialogStartFolder(const QString& name, const QString& fallback) {
  const QString last = LastFolders().value(name);
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return fallback.isEmpty() ? QDir::homePath() : fallback;
}

void RememberDialogFile(const QString& name, const QString& chosen) {
  if (!chosen.isEmpty()) LastFolders().insert(name, QFileInfo(chosen).absolutePath());
}

TPickFile OpenFileDialog(QWidget* parent, const QString& name) {
  return [parent, name](const QString& title, const QString& filter) {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, title, DialogStartFolder(name), filter);
    RememberDialogFile(name, chosen);
    return chosen;
  };
}

TPickFile SaveFileDialog(QWidget* parent, const QString& defaultSuffix, const QString& name) {
  return [parent, defaultSuffix, name](const QString& title, const QString& filter) {
    QFileDialog dialog(parent, title, DialogStartFolder(name), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    RememberDialogFile(name, dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
  };
}

}  // namespace qs
