// The backup module (quorvex-summit-backup.so): WriteBackup and RestoreBackup for the command
// line, which loads it through store/backupmodule.h only for a backup or a restore.
#include <type_traits>

#include "base/errors.h"
#include "store/backup.h"
#include "store/backupmodule.h"

namespace {

template <typename Work>
void Guarded(qs::TBackupCall& call, Work work) {
  try {
    work();
  } catch (const qs::IoError& e) {
    call = {qs::TBackupCall::kIo, e.what(), {}, {}};
  } catch (const qs::BackupRefused& e) {
    call = {qs::TBackupCall::kRefused, e.what(), {}, {}};
  } catch (const std::exception& e) {
    call = {qs::TBackupCall::kOther, e.what(), {}, {}};
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void QsWriteBackup(const std::string& folder,
                                                                     const std::string& archive,
                                                                     qs::TBackupCall& call) {
  Guarded(call, [&] { call.backup = qs::WriteBackup(folder, archive); });
}

extern "C" __attribute__((visibility("default"))) void QsRestoreBackup(const std::string& archive,
                                                                       const std::string& folder,
                                                                       qs::TBackupCall& call) {
  Guarded(call, [&] { call.restore = qs::RestoreBackup(archive, folder); });
}

// The entries' type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&QsWriteBackup), qs::TBackupEntry>);
static_assert(std::is_same_v<decltype(&QsRestoreBackup), qs::TBackupEntry>);
