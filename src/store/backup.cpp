#include "store/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <optional>

#include "base/errors.h"
#include "base/filesystem.h"

namespace qs {
namespace {

constexpr std::string_view kMarkerText = "Quorvex Summit backup\nformat=1\n";

struct ArchiveWriteDeleter {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct ArchiveReadDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryDeleter {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using TWriteArchive = std::unique_ptr<archive, ArchiveWriteDeleter>;
using TReadArchive = std::unique_ptr<archive, ArchiveReadDeleter>;
using TEntry = std::unique_ptr<archive_entry, EntryDeleter>;

std::string ArchiveText(archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "unknown archive error";
}

// Lock files (".NAME.lock") and the atomic writer's temporary files (".NAME.XXXXXX") belong
// to writes under way, never to the data.
bool IsWorkingFile(std::string_view name) {
  if (name.size() < 3 || name.front() != '.') return false;
  if (name.ends_with(".lock")) return true;
  constexpr size_t kSuffix = 6;
  if (name.size() < 1 + 1 + 1 + kSuffix) return false;
  const size_t dot = name.size() - kSuffix - 1;
  if (name[dot] != '.') return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The atomic writer behind libarchive's output. A failure is kept and reported after the
// C callback has returned, so no exception crosses libarchive.
struct TArchiveSink {
  TAtomicFile file;
  std::string failure;
};

la_ssize_t WriteToSink(archive*, void* data, const void* buffer, size_t length) {
  auto* sink = static_cast<TArchiveSink*>(data);
  try {
    sink->file.Write(std::string_view(static_cast<const char*>(buffer), length));
    return static_cast<la_ssize_t>(length);
  } catch (const std::exception& e) {
    sink->failure = e.what();
    return -1;
  }
}

void Check(archive* a, int status, const std::string& archivePath, TArchiveSink* sink = nullptr) {
  if (status >= ARCHIVE_WARN) return;
  if (sink && !sink->failure.empty()) throw IoError(sink->failure);
  throw IoError("Cannot write " + archivePath + ": " + ArchiveText(a));
}

void AddEntry(archive* a, const std::string& name, mode_t type, mode_t perm, time_t mtime,
              std::string_view bytes, const std::string& archivePath, TArchiveSink& sink) {
  TEntry entry(archive_entry_new());
  archive_entry_set_pathname_utf8(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), type);
  archive_entry_set_perm(entry.get(), perm);
  archive_entry_set_mtime(entry.get(), mtime, 0);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
  Check(a, archive_write_header(a, entry.get()), archivePath, &sink);
  if (!bytes.empty() &&
      archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
    Check(a, ARCHIVE_FATAL, archivePath, &sink);
}

// Every folder and file under `root`, relative, sorted: a folder before what it holds.
void Collect(const QString& root, const QString& relative, const QString& skip,
             std::vector<QString>& members, std::vector<std::string>& skipped) {
  QDir dir(relative.isEmpty() ? root : root + '/' + relative);
  const QFileInfoList entries = dir.entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& info : entries) {
    const QString rel = relative.isEmpty() ? info.fileName() : relative + '/' + info.fileName();
    if (info.absoluteFilePath() == skip) continue;
    if (info.isSymLink() || (!info.isDir() && !info.isFile())) {
      skipped.push_back(rel.toStdString());
      continue;
    }
    if (info.isDir()) {
      members.push_back(rel + '/');
      Collect(root, rel, skip, members, skipped);
    } else if (!IsWorkingFile(info.fileName().toStdString()) &&
               !(relative.isEmpty() && info.fileName().toStdString() == kBackupMarker)) {
      members.push_back(rel);
    }
  }
}

// The member's path split into its parts, or BackupRefused when it would not stay inside
// the folder: absolute, with a ".." part, or naming nothing.
std::vector<std::string> MemberParts(const std::string& name) {
  if (name.empty() || name.front() == '/')
    throw BackupRefused("The archive's member \"" + name + "\" lies outside the folder.");
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part == "..")
      throw BackupRefused("The archive's member \"" + name + "\" lies outside the folder.");
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  if (parts.empty()) throw BackupRefused("The archive's member \"" + name + "\" names no file.");
  return parts;
}

void RefuseType(const std::string& name, mode_t type, bool hardLink) {
  if (hardLink || type == AE_IFLNK)
    throw BackupRefused("The archive's member \"" + name + "\" is a link.");
  if (type == AE_IFCHR || type == AE_IFBLK)
    throw BackupRefused("The archive's member \"" + name + "\" is a device.");
  if (type != AE_IFREG && type != AE_IFDIR)
    throw BackupRefused("The archive's member \"" + name + "\" is not a file or a folder.");
}

void MakeFolder(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) != 0 && !(errno == EEXIST && FolderExists(path)))
    throw IoError(OsErrorText("Cannot create the folder", path, errno));
}

// Copies the current member's data into a new file at `path`, which must not exist yet.
void ExtractFile(archive* a, const std::string& path, mode_t perm, const std::string& archivePath) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, perm);
  if (fd < 0) throw IoError(OsErrorText("Cannot create", path, errno));
  std::string failure;
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  off_t written = 0;
  for (;;) {
    const int status = archive_read_data_block(a, &block, &size, &offset);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) {
      failure = "Cannot read " + archivePath + ": " + ArchiveText(a);
      break;
    }
    // A sparse member leaves holes: the block goes where its offset says.
    if (offset != written && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
      failure = OsErrorText("Cannot write", path, errno);
      break;
    }
    const char* bytes = static_cast<const char*>(block);
    size_t left = size;
    while (left > 0) {
      const ssize_t n = ::write(fd, bytes, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure = OsErrorText("Cannot write", path, errno);
        break;
      }
      bytes += n;
      left -= static_cast<size_t>(n);
    }
    if (!failure.empty()) break;
    written = static_cast<off_t>(offset) + static_cast<off_t>(size);
  }
  if (failure.empty() && ::ftruncate(fd, written) != 0 && errno != EINVAL)
    failure = OsErrorText("Cannot write", path, errno);
  if (failure.empty() && ::fsync(fd) != 0) failure = OsErrorText("Cannot write", path, errno);
  ::close(fd);
  if (!failure.empty()) throw IoError(failure);
}

// Removes the new folder unless Keep() was called.
class TStagingFolder {
 public:
  explicit TStagingFolder(std::string path) : path_(std::move(path)) {}
  ~TStagingFolder() {
    if (!path_.empty()) QDir(QString::fromStdString(path_)).removeRecursively();
  }
  TStagingFolder(const TStagingFolder&) = delete;
  TStagingFolder& operator=(const TStagingFolder&) = delete;
  const std::string& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
};

}  // namespace

TBackupResult WriteBackup(const std::string& folder, const std::string& archivePath) {
  const QString root = QDir(QString::fromStdString(folder)).absolutePath();
  if (!QFileInfo(root).isDir()) throw IoError("Cannot read the folder " + folder + ".");
  TBackupResult result;
  std::vector<QString> members;
  Collect(root, {}, QFileInfo(QString::fromStdString(archivePath)).absoluteFilePath(), members,
          result.skipped);

  TArchiveSink sink{TAtomicFile(archivePath), {}};
  TWriteArchive a(archive_write_new());
  if (!a) throw IoError("Cannot write " + archivePath + ": out of memory");
  // pax keeps long and non-ASCII names exactly; gzip as .tar.gz says.
  Check(a.get(), archive_write_set_format_pax_restricted(a.get()), archivePath);
  Check(a.get(), archive_write_add_filter_gzip(a.get()), archivePath);
  Check(a.get(), archive_write_set_bytes_in_last_block(a.get(), 1), archivePath);
  Check(a.get(), archive_write_open2(a.get(), &sink, nullptr, WriteToSink, nullptr, nullptr),
        archivePath, &sink);

  const time_t now = ::time(nullptr);
  AddEntry(a.get(), std::string(kBackupMarker), AE_IFREG, 0644, now, kMarkerText, archivePath,
           sink);
  for (const QString& member : members) {
    const QFileInfo info(root + '/' + member);
    const time_t mtime = info.lastModified().toSecsSinceEpoch();
    const std::string name = member.toStdString();
    if (member.endsWith('/')) {
      AddEntry(a.get(), name, AE_IFDIR, 0755, mtime, {}, archivePath, sink);
      continue;
    }
    // A file of the folder is small (tables of a few megabytes at most): read whole.
    const std::string path = info.absoluteFilePath().toStdString();
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) continue;  // removed since the folder was listed
    const mode_t perm = info.isExecutable() ? 0755 : 0644;
    AddEntry(a.get(), name, AE_IFREG, perm, mtime, *bytes, archivePath, sink);
    ++result.files;
  }
  Check(a.get(), archive_write_close(a.get()), archivePath, &sink);
  sink.file.Commit();
  return result;
}

TRestoreResult RestoreBackup(const std::string& archivePath, const std::string& folder) {
  std::string target =
      QDir::cleanPath(QDir(QString::fromStdString(folder)).absolutePath()).toStdString();
  const std::string before = target + ".before-restore";
  if (QFileInfo::exists(QString::fromStdString(before)))
    throw BackupRefused("An earlier restore's folder " + before +
                        " is still there; move it away first.");

  // Opening fails for a missing file (IoError) and for one that is no archive at all.
  if (!FileExists(archivePath)) throw IoError(OsErrorText("Cannot read", archivePath, ENOENT));
  TReadArchive a(archive_read_new());
  if (!a) throw IoError("Cannot read " + archivePath + ": out of memory");
  archive_read_support_filter_gzip(a.get());
  archive_read_support_format_tar(a.get());
  if (archive_read_open_filename(a.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK)
    throw BackupRefused("The file " + archivePath + " is not a backup of this program (" +
                        ArchiveText(a.get()) + ").");

  std::string pattern = target + ".restoring-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    throw IoError(OsErrorText("Cannot create a folder beside", target, errno));
  TStagingFolder staging(pattern);
  // The restored folder keeps the mode the folder had.
  struct stat old {};
  const bool hadFolder = ::stat(target.c_str(), &old) == 0;
  ::chmod(staging.Path().c_str(), hadFolder ? (old.st_mode & 07777) : 0755);

  TRestoreResult result;
  bool first = true;
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) {
      if (first)
        throw BackupRefused("The file " + archivePath + " is not a backup of this program.");
      throw IoError("Cannot read " + archivePath + ": " + ArchiveText(a.get()));
    }
    const char* utf8 = archive_entry_pathname_utf8(entry);
    const char* raw = archive_entry_pathname(entry);
    const std::string name = utf8 ? utf8 : raw ? raw : "";
    const mode_t type = archive_entry_filetype(entry);
    if (first) {
      // Our own archives start with the marker; anything else is some other archive.
      first = false;
      std::string text(kMarkerText.size() + 1, '\0');
      const la_ssize_t n = type == AE_IFREG && name == kBackupMarker
                               ? archive_read_data(a.get(), text.data(), text.size())
                               : -1;
      if (n != static_cast<la_ssize_t>(kMarkerText.size()) ||
          std::string_view(text.data(), kMarkerText.size()) != kMarkerText)
        throw BackupRefused("The file " + archivePath + " is not a backup of this program.");
      continue;
    }
    RefuseType(name, type, archive_entry_hardlink(entry) != nullptr);
    const std::vector<std::string> parts = MemberParts(name);
    std::string path = staging.Path();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      path += '/' + parts[i];
      MakeFolder(path, 0755);
    }
    path += '/' + parts.back();
    const mode_t perm = (archive_entry_perm(entry) & 0755) | (type == AE_IFDIR ? 0700 : 0600);
    if (type == AE_IFDIR) {
      MakeFolder(path, perm);
    } else {
      ExtractFile(a.get(), path, perm, archivePath);
      ++result.files;
    }
  }
  if (first) throw BackupRefused("The file " + archivePath + " is not a backup of this program.");

  if (hadFolder) {
    if (::rename(target.c_str(), before.c_str()) != 0)
      throw IoError(OsErrorText("Cannot rename", target, errno));
    result.previous = before;
  }
  if (::rename(staging.Path().c_str(), target.c_str()) != 0) {
    const int err = errno;
    if (hadFolder) ::rename(before.c_str(), target.c_str());
    throw IoError(OsErrorText("Cannot rename", staging.Path(), err));
  }
  staging.Keep();
  return result;
}

}  // namespace qs
