#include "platform/modules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qs {

namespace {

struct TModuleCache {
  std::string folder;  // SetModuleFolder's, empty for the default places
  // One loaded library per module name. Never unloaded: objects and exceptions made by a
  // module may outlive any call into it.
  std::map<std::string, std::unique_ptr<QLibrary>> loaded;
};

TModuleCache& Cache() {
  static TModuleCache cache;
  return cache;
}

std::vector<QString> Folders() {
  if (!Cache().folder.empty()) return {QString::fromStdString(Cache().folder)};
  const QString own = QCoreApplication::applicationDirPath();
  return {own, own + QStringLiteral("/" QS_MODULES_FROM_BINDIR)};
}

}  // namespace

void SetModuleFolder(std::string folder) {
  Cache().folder = std::move(folder);
  Cache().loaded.clear();  // QLibrary's destructor leaves the library loaded
}

TModuleFunction ModuleSymbol(const std::string& name, const char* symbol, std::string& failure) {
  auto found = Cache().loaded.find(name);
  if (found == Cache().loaded.end()) {
    const QString file = QString::fromStdString(name) + QStringLiteral(".so");
    std::unique_ptr<QLibrary> library;
    std::string tried;
    for (const QString& folder : Folders()) {
      const QString path = QFileInfo(folder + '/' + file).absoluteFilePath();
      if (!QFileInfo::exists(path)) {
        tried += (tried.empty() ? "" : ", ") + path.toStdString();
        continue;
      }
      library = std::make_unique<QLibrary>(path);
      if (!library->load()) {
        failure = "cannot load " + path.toStdString() + ": " + library->errorString().toStdString();
        return nullptr;
      }
      break;
    }
    if (!library) {
      failure = "the module " + file.toStdString() + " is not installed (looked for " + tried + ")";
      return nullptr;
    }
    found = Cache().loaded.emplace(name, std::move(library)).first;
  }
  const TModuleFunction address = found->second->resolve(symbol);
  if (!address)
    failure = found->second->fileName().toStdString() + " lacks " + symbol +
              " (a module of another version?)";
  return address;
}

}  // namespace qs
