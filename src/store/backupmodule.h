// WriteBackup and RestoreBackup for the command line, through the backup module
// (quorvex-summit-backup.so, with libarchive), loaded on the first backup or restore so that
// no other command loads libarchive.
#pragma once

#include <string>

#include "store/backup.h"

namespace qs {

// As WriteBackup and RestoreBackup (the same results and failures). A module that cannot be
// loaded is an IoError that names it.
TBackupResult WriteBackupThroughModule(const std::string& folder, const std::string& archive);
TRestoreResult RestoreBackupThroughModule(const std::string& archive, const std::string& folder);

// The module's entries. A failure comes back as its kind and text, not as an exception, so
// that no exception crosses from the module into the program.
struct TBackupCall {
  enum Failure { kNone, kIo, kRefused, kOther };
  Failure failure = kNone;
  std::string text;
  TBackupResult backup;
  TRestoreResult restore;
};
inline constexpr const char* kBackupModule = "quorvex-summit-backup";
inline constexpr const char* kWriteBackupEntry = "QsWriteBackup";
inline constexpr const char* kRestoreBackupEntry = "QsRestoreBackup";
// (folder, archive, call) for writing; (archive, folder, call) for restoring.
using TBackupEntry = void (*)(const std::string&, const std::string&, TBackupCall&);

}  // namespace qs
