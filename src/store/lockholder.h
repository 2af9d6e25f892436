// What a store lock file says about the process holding it, and whether that process is gone.
//
// The lines are those Qt's QLockFile writes, so that a copy of the program that still locks
// with QLockFile and this one keep out of each other's way: the process number, the
// executable's name, the host name, the machine id and the boot id, each on its own line.
// A sixth line carries the holder's start time (TProcessIdentity::startTicks), which tells
// the holder from a later process that got its number; QLockFile reads no further than the
// fifth.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/processidentity.h"

namespace qs {

// More than this is not a lock file of ours: it is not read as one.
inline constexpr size_t kMaxLockFileBytes = 4096;

// The lock file's text for a holder. Line breaks in a name become blanks.
std::string LockFileText(const TProcessIdentity& holder);

// The holder a lock file names. Nothing when the text names none: empty, longer than
// kMaxLockFileBytes, or a first line that is not a process number (decimal digits, 1 to
// 2147483647). Missing later lines are empty; a CR at the end of a line is not part of it; a
// start time that is not a number is left out.
std::optional<TProcessIdentity> ParseLockFile(std::string_view text);

// Whether the holder is certainly gone, seen from `here`:
//   - of another machine (its machine id or host name differs, where both are known): never,
//     since its processes cannot be seen from here;
//   - of an earlier boot of this machine (its boot id differs): gone;
//   - otherwise gone when no process of its number runs, or when the one that runs started
//     at another time than the holder did.
bool HolderGone(const TProcessIdentity& holder, const TProcessIdentity& here);

}  // namespace qs
