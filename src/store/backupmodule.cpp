#include "store/backupmodule.h"

#include "base/errors.h"
#include "platform/modules.h"

namespace qs {

namespace {

TBackupCall Call(const char* entry, const std::string& first, const std::string& second) {
  std::string failure;
  const auto run = reinterpret_cast<TBackupEntry>(ModuleSymbol(kBackupModule, entry, failure));
  if (!run) throw IoError("Backup and restore are not available: " + failure + ".");
  TBackupCall call;
  run(first, second, call);
  switch (call.failure) {
    case TBackupCall::kNone:
      return call;
    case TBackupCall::kIo:
      throw IoError(call.text);
    case TBackupCall::kRefused:
      throw BackupRefused(call.text);
    case TBackupCall::kOther:
      break;
  }
  throw std::runtime_error(call.text);
}

}  // namespace

TBackupResult WriteBackupThroughModule(const std::string& folder, const std::string& archive) {
  return Call(kWriteBackupEntry, folder, archive).backup;
}

TRestoreResult RestoreBackupThroughModule(const std::string& archive, const std::string& folder) {
  return Call(kRestoreBackupEntry, archive, folder).restore;
}

}  // namespace qs
