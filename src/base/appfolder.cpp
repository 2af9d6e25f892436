#include "base/appfolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

#include "base/errors.h"
#include "base/filesystem.h"
#include "base/text.h"

namespace qs {

namespace fs = std::filesystem;

TAppFolder::TAppFolder(std::string root, TFolderChoice choice, bool installedProgram)
    : choice_(choice), installedProgram_(installedProgram) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(root), ec);
  root_ = (ec ? fs::path(root) : p).lexically_normal().string();
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::vector<std::string> TAppFolder::ReopenArguments() const {
  if (choice_ != TFolderChoice::Named) return {};
  return {"--home", root_};
}

std::string TAppFolder::Path(std::string_view relative) const {
  std::string path = root_;
  if (!relative.empty() && relative.front() != '\\' && relative.front() != '/') path += '/';
  for (char c : relative) path += (c == '\\') ? '/' : c;
  return path;
}

namespace {

void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// Copies the installation data's folders and files. The copies are the user's own, whatever
// the installed modes say: folders take the default modes, and files can be written by their
// owner (a read-only installation must not give a folder whose settings cannot be saved).
void CopyTree(const fs::path& from, const fs::path& to, std::error_code& ec) {
  for (auto it = fs::recursive_directory_iterator(from, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec) return;
    if (it->is_directory(ec)) {
      fs::create_directory(target, ec);
    } else if (it->is_regular_file(ec)) {
      if (fs::copy_file(it->path(), target, ec))
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
    } else if (!ec) {
      ec = std::make_error_code(std::errc::not_supported);
    }
    if (ec) return;
  }
}

// Fills a new per-user folder from the installation data in a hidden folder beside it and
// renames that into place: a full disk or a kill leaves no half-filled folder behind.
void FillFolder(const std::string& installedData, const std::string& root) {
  const fs::path target(root);
  CreateFolders(target.parent_path().string());
  std::string temp =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  if (::mkdtemp(temp.data()) == nullptr)
    throw IoError(OsErrorText("Cannot create folder", temp, errno));
  std::error_code ec;
  CopyTree(installedData, temp, ec);
  if (ec) {
    RemoveQuietly(temp);
    throw IoError("Cannot fill " + root + " from " + installedData + ": " + ec.message());
  }
  if (::rename(temp.c_str(), root.c_str()) != 0) {
    const int err = errno;
    RemoveQuietly(temp);
    // Another start filled it first: that one is as good.
    if (!FolderExists(root)) throw IoError(OsErrorText("Cannot fill", root, err));
  }
}

// A folder filled by an older version, or one whose files the user removed: every shipped
// file that is missing comes back, each written whole. Files that are there stay as they are.
// Nothing here stops the start: a file that cannot be added is tried again next time.
void AddMissingFiles(const std::string& installedData, const std::string& root) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(installedData, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path target = fs::path(root) / fs::relative(it->path(), installedData);
    if (fs::exists(fs::symlink_status(target))) continue;
    try {
      CreateFolders(target.parent_path().string());
      const std::optional<std::string> bytes = ReadFileBytes(it->path().string());
      if (bytes) WriteFileAtomically(target.string(), *bytes);
    } catch (const IoError&) {
      // The folder is usable without it (a full disk, say); the next start tries again.
    }
  }
}

// The key of a language table's line ("key=text"), in lower case as the table looks keys up;
// empty for a line without one.
std::string TableKey(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return {};
  std::string key(line.substr(0, equals));
  for (char& c : key) c = AsciiLower(c);
  return key;
}

// The shipped language tables of a folder filled by an older version lack the keys of every
// text added since, and the window would show those captions empty. Each line of the
// installed table whose key the user's copy lacks is added at its end, in the installed
// order; the user's own lines, changed or not, stay as they are.
void AddMissingTableKeys(const std::string& installedData, const std::string& root) {
  for (const char* name : {"english.txt", "spanish.txt"}) {
    try {
      const std::string target = root + "/" + name;
      std::optional<std::string> shipped = ReadFileBytes(installedData + "/" + name);
      std::optional<std::string> own = ReadFileBytes(target);
      if (!shipped || !own) continue;
      DropByteOrderMark(*shipped);
      // The user's bytes are written back as they are, a byte-order mark included.
      std::string ownText = *own;
      DropByteOrderMark(ownText);
      std::set<std::string> keys;
      for (std::string_view line : SplitLines(ownText)) keys.insert(TableKey(line));
      const char* lineBreak = own->find("\r\n") != std::string::npos ? "\r\n" : "\n";
      std::string added;
      for (std::string_view line : SplitLines(*shipped)) {
        const std::string key = TableKey(line);
        if (key.empty() || !keys.insert(key).second) continue;
        added.append(line).append(lineBreak);
      }
      if (added.empty()) continue;
      if (!own->empty() && own->back() != '\n' && own->back() != '\r') own->append(lineBreak);
      WriteFileAtomically(target, *own + added);
    } catch (const IoError&) {
      // The table works as it is; the next start tries again.
    }
  }
}

}  // namespace

TAppFolder TAppFolder::Resolve(const std::string& homeOption, const std::string& executableFolder,
                               const std::string& installedData) {
  // An installed program's executable folder is the system's (/usr/bin), writable or not:
  // root's writes there would go around the package manager.
  const bool installed = !installedData.empty() && FolderExists(installedData);
  if (!homeOption.empty()) return TAppFolder(homeOption, TFolderChoice::Named, installed);
  if (const char* env = std::getenv("QUORVEX_HOME"); env && *env)
    return TAppFolder(env, TFolderChoice::Named, installed);
  if (!installed && ::access(executableFolder.c_str(), W_OK) == 0)
    return TAppFolder(executableFolder);

  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    throw IoError("Cannot find a folder for the program's data: HOME is not set");
  TAppFolder folder(base + "/quorvex-summit", TFolderChoice::PerUser, installed);
  if (!installed) {
    if (!FolderExists(folder.Root())) CreateFolders(folder.Root());
  } else if (!FolderExists(folder.Root())) {
    FillFolder(installedData, folder.Root());
  } else {
    AddMissingFiles(installedData, folder.Root());
    AddMissingTableKeys(installedData, folder.Root());
  }
  return folder;
}

}  // namespace qs
