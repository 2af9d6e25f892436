// The whole application folder as one .tar.gz, and back.
//
// A backup holds a marking member first (kBackupMarker), then every folder and regular file
// of the application folder under its path relative to the folder. Lock files and the hidden
// temporary files of writes under way are left out, and so are symbolic links and special
// files (they are named in TBackupResult::skipped). Restoring takes only archives that start
// with the marker and hold nothing but plain folders and files inside the folder.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

inline constexpr std::string_view kBackupMarker = ".quorvex-summit-backup";

// An archive restore will not take: not made by WriteBackup, or a member that would leave the
// folder, a link, a device or another special file. The text names the member.
class BackupRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TBackupResult {
  int files = 0;
  std::vector<std::string> skipped;  // relative paths of links and special files
};

// Writes `folder` into the archive `archive` through the atomic writer: the old archive stays
// whole until the new one is complete. An archive inside the folder is not taken into itself.
// Throws IoError.
TBackupResult WriteBackup(const std::string& folder, const std::string& archive);

struct TRestoreResult {
  int files = 0;
  std::string previous;  // where the folder that was replaced now is; empty when none was
};

// Restores the archive into a new folder beside `folder` ("NAME.restoring-XXXXXX") and, when
// every member is in place, renames `folder` to "NAME.before-restore" and the new folder to
// `folder`. On any failure the new folder is removed and `folder` is as it was. Refuses
// (BackupRefused) when a NAME.before-restore is already there, so that an earlier restore's
// folder is never lost. Throws IoError for what cannot be read or written.
TRestoreResult RestoreBackup(const std::string& archive, const std::string& folder);

}  // namespace qs
