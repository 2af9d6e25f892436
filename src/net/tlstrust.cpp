#include "net/tlstrust.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>

namespace qs {

namespace {

struct TTrust {
  std::string path;
  // The file as it was when its certificates were read.
  qint64 size = -1;
  QDateTime modified;
  bool loaded = false;
  std::shared_ptr<TTlsContext> context;
  std::string problem;
};

TTrust& Trust() {
  static TTrust trust;
  return trust;
}

void Load(TTrust& t, const QFileInfo& info) {
  t.loaded = true;
  t.size = info.exists() ? info.size() : -1;
  t.modified = info.exists() ? info.lastModified() : QDateTime();
  t.problem.clear();
  t.context.reset();
  std::vector<std::string> extra;
  if (!t.path.empty()) {
    QFile file(QString::fromStdString(t.path));
    if (!file.open(QIODevice::ReadOnly)) {
      t.problem = "TLS: cannot read the trusted certificates file " + t.path;
      return;
    }
    for (const QSslCertificate& c : QSslCertificate::fromData(file.readAll(), QSsl::Pem))
      extra.push_back(c.toDer().toStdString());
    if (extra.empty()) {
      t.problem = "TLS: no certificate in the trusted certificates file " + t.path;
      return;
    }
  }
  t.context = TTlsContext::Make(extra, t.problem);
}

}  // namespace

TCaFileState CheckCaFile(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return TCaFileState::Missing;
  QFile file(info.filePath());
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) return TCaFileState::Unreadable;
  return QSslCertificate::fromData(file.readAll(), QSsl::Pem).isEmpty()
             ? TCaFileState::NoCertificate
             : TCaFileState::Usable;
}

void SetExtraCaFile(std::string path) {
  TTrust& t = Trust();
  if (t.path == path) return;
  t.path = std::move(path);
  t.loaded = false;
}

const std::string& ExtraCaFile() {
  return Trust().path;
}

bool ClientTlsContext(std::shared_ptr<TTlsContext>& context, std::string& problem) {
  TTrust& t = Trust();
  if (t.path.empty()) {
    if (!t.loaded) Load(t, QFileInfo());
  } else {
    const QFileInfo info(QString::fromStdString(t.path));
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!t.loaded || size != t.size || modified != t.modified) Load(t, info);
  }
  if (!t.context) {
    problem = t.problem;
    return false;
  }
  context = t.context;
  return true;
}

}  // namespace qs
