// Who a process is, for files that name the process holding them (the store's lock files):
// its number, the machine and the boot it runs in, and when it started. A number alone is
// not enough: numbers are used again after a process ends and start afresh at each boot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qs {

struct TProcessIdentity {
  int64_t pid = 0;
  std::string appName;  // the executable's file name
  std::string hostName;
  std::string machineId;  // /etc/machine-id; empty where there is none
  std::string bootId;     // /proc/sys/kernel/random/boot_id; new at every boot
  // When the process started, in clock ticks since the boot (/proc/PID/stat, field 22):
  // with the boot, it tells a process from a later one that got the same number.
  std::optional<uint64_t> startTicks;
};

// This process. The parts that cannot be found are empty.
const TProcessIdentity& ThisProcess();

// Whether a process of this machine's current boot with that number runs. A process that
// has ended but was not yet collected by its parent (a zombie) has ended. A process of
// another user, which may not be signalled, runs.
bool ProcessRunning(int64_t pid);

// The start time of a running process of this boot, as in TProcessIdentity; nothing when it
// cannot be read.
std::optional<uint64_t> ProcessStartTicks(int64_t pid);

}  // namespace qs
