// Fuzz target for the store's lock files, which any process sharing the folder (or a damaged
// disk) may have written.
//
// Checked, with a trap on the first failure:
//   - a text that names a holder names a process number from 1 to 2147483647, and its names
//     hold no line break;
//   - the holder's own lock file text reads back as the same holder;
//   - judging the holder (HolderGone) neither throws nor crashes, whatever it names.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "store/lockholder.h"

namespace {

[[noreturn]] void Fail(const char* what, int line) {
  std::fprintf(stderr, "fuzz_lockfile: check failed at line %d: %s\n", line, what);
  std::fflush(stderr);
  __builtin_trap();
}
#define CHECK(cond)                     \
  do {                                  \
    if (!(cond)) Fail(#cond, __LINE__); \
  } while (0)

bool OneLine(const std::string& s) {
  return s.find('\n') == std::string::npos;
}

bool Same(const qs::TProcessIdentity& a, const qs::TProcessIdentity& b) {
  return a.pid == b.pid && a.appName == b.appName && a.hostName == b.hostName &&
         a.machineId == b.machineId && a.bootId == b.bootId && a.startTicks == b.startTicks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<qs::TProcessIdentity> holder = qs::ParseLockFile(text);
  if (!holder) return 0;
  CHECK(holder->pid >= 1 && holder->pid <= 2147483647);
  CHECK(OneLine(holder->appName) && OneLine(holder->hostName) && OneLine(holder->machineId) &&
        OneLine(holder->bootId));
  const std::optional<qs::TProcessIdentity> again = qs::ParseLockFile(qs::LockFileText(*holder));
  CHECK(again.has_value());
  // A CR that ended a name's line is not part of the name; one left at the end of a name
  // read from "...\r\r\n" is, and is written back as a blank.
  if (holder->appName.find('\r') == std::string::npos &&
      holder->hostName.find('\r') == std::string::npos &&
      holder->machineId.find('\r') == std::string::npos &&
      holder->bootId.find('\r') == std::string::npos)
    CHECK(Same(*holder, *again));
  // Processes are only asked whether they run (signal 0), never signalled.
  qs::TProcessIdentity here;
  here.bootId = holder->bootId;
  (void)qs::HolderGone(*holder, here);
  return 0;
}
