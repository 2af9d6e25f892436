#include "store/storelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "base/errors.h"
#include "store/lockholder.h"

namespace qs {
namespace {

using Clock = std::chrono::system_clock;

// A lock file that names no holder (empty, cut short, not ours) and is older than this is
// abandoned. This program's lock files never stand empty: each is written whole under a
// temporary name and linked into place complete. Only a writer of the other kind (Qt's
// QLockFile of earlier versions, or this one on a file system without hard links) creates
// the file first and writes its lines a moment later, holding the file's flock meanwhile;
// three seconds are many times that moment. A writer killed within it leaves an empty file,
// and the next process waits at most these three seconds for it.
constexpr auto kAbandonedAfter = std::chrono::seconds(3);
// Every holder keeps the lock for one read-change-write of a small file: a lock this old
// belongs to a process that hangs, or to one on another machine that cannot be asked. It is
// taken over like one whose holder is gone, unless its holder still holds its flock.
constexpr auto kHungAfter = std::chrono::minutes(5);

struct Held {
  std::string lockFile;
  int fd = -1;  // the lock file, flocked; -1 when the folder allowed no lock file
  int count = 0;
};

std::map<std::string, Held>& HeldLocks() {
  static std::map<std::string, Held> held;
  return held;
}

std::chrono::milliseconds g_wait{10000};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

enum class TTake { Taken, Busy, NoLock };

// The file's holder keeps a flock on it from before it is visible: a second line of defence
// behind the holder's lines, for a holder that only seems gone (a process of another PID
// namespace, say). A file system without flock leaves the lines alone to decide.
void Flock(int fd) {
  ::flock(fd, LOCK_EX | LOCK_NB);
}

// Makes the lock file, complete with its lines, unless one exists.
TTake Create(const std::string& lockFile, int& fd) {
  const std::string text = LockFileText(ThisProcess());
  const size_t slash = lockFile.find_last_of('/');
  // Named like the atomic writer's temporary files, so that the start-up tidying removes
  // one a killed process left.
  std::string temp = lockFile.substr(0, slash + 1) + "." + lockFile.substr(slash + 1) + ".XXXXXX";
  const int tfd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (tfd < 0) return TTake::NoLock;  // a read-only or missing folder
  ::fchmod(tfd, 0644);                // other users sharing the folder read the holder
  Flock(tfd);
  if (!WriteAll(tfd, text)) {
    ::close(tfd);
    ::unlink(temp.c_str());
    return TTake::NoLock;  // a full disk: nothing can be written here either
  }
  const int linked = ::link(temp.c_str(), lockFile.c_str());
  const int err = errno;
  ::unlink(temp.c_str());
  if (linked == 0) {
    fd = tfd;
    return TTake::Taken;
  }
  ::close(tfd);
  if (err == EEXIST) return TTake::Busy;
  if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EXDEV) return TTake::NoLock;
  // A file system without hard links (FAT, some network shares): the file is made and then
  // written, under its flock.
  fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? TTake::Busy : TTake::NoLock;
  Flock(fd);
  WriteAll(fd, text);
  return TTake::Taken;
}

// Whether the lock file's holder is gone; `seen` is the file judged. A file that is gone
// already counts as abandoned.
bool Abandoned(const std::string& lockFile, struct stat& seen) {
  std::optional<std::string> text;
  if (const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
    if (::fstat(fd, &seen) == 0 && S_ISREG(seen.st_mode)) {
      char buffer[kMaxLockFileBytes + 1];
      size_t got = 0;
      ssize_t n = 0;
      while (got < sizeof buffer) {
        n = ::read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (n >= 0) text.emplace(buffer, got);
    }
    ::close(fd);
  } else if (errno == ENOENT || ::stat(lockFile.c_str(), &seen) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISREG(seen.st_mode)) return false;  // not a file this program made: left alone
  const auto modified = Clock::time_point(std::chrono::seconds(seen.st_mtim.tv_sec) +
                                          std::chrono::nanoseconds(seen.st_mtim.tv_nsec));
  // Either way round: a clock set back leaves no lock standing for ever.
  const auto now = Clock::now();
  const auto age = now > modified ? now - modified : modified - now;
  // A file this process may not read (another user's, made by another program) cannot say
  // who holds it: only its age can.
  if (!text) return age > kHungAfter;
  const std::optional<TProcessIdentity> holder = ParseLockFile(*text);
  if (!holder) return age > kAbandonedAfter;
  return age > kHungAfter || HolderGone(*holder, ThisProcess());
}

enum class TBreak { Removed, Changed, Held };

// Removes an abandoned lock file, unless it changed since it was judged. Takers take turns
// through the file's flock, and one removes the file only while it is still the one judged,
// so two takers never remove each other's fresh lock; a holder still alive keeps its flock
// and its file.
TBreak Remove(const std::string& lockFile, const struct stat& seen) {
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) return TBreak::Changed;
  // A file that may not be opened here cannot be flocked either: its age alone decided.
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return TBreak::Held;
  }
  struct stat open {
  }, named{};
  TBreak result = TBreak::Changed;
  if ((fd < 0 || (::fstat(fd, &open) == 0 && SameFile(open, seen))) &&
      ::stat(lockFile.c_str(), &named) == 0 && SameFile(named, seen))
    result = ::unlink(lockFile.c_str()) == 0 ? TBreak::Removed : TBreak::Held;
  if (fd >= 0) ::close(fd);
  return result;
}

}  // namespace

std::chrono::milliseconds TStoreLock::Wait() {
  return g_wait;
}
void TStoreLock::SetWait(std::chrono::milliseconds wait) {
  g_wait = wait;
}

std::string TStoreLock::LockFileOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".lock";
}

TStoreLock::TStoreLock(std::string path) : path_(std::move(path)) {
  Held& held = HeldLocks()[path_];
  if (held.count > 0) {
    ++held.count;
    return;
  }
  held.lockFile = LockFileOf(path_);
  const auto deadline = std::chrono::steady_clock::now() + g_wait;
  auto pause = std::chrono::milliseconds(5);
  int takeOvers = 0;
  for (;;) {
    int fd = -1;
    const TTake take = Create(held.lockFile, fd);
    if (take != TTake::Busy) {
      // With no lock file (a read-only or missing folder) no other process can write the
      // file either, and a write of ours fails with its own message.
      held.fd = fd;
      held.count = 1;
      return;
    }
    // A lock whose holder is gone is taken over at once, whatever the wait. The bound keeps
    // a file that is back at every look (each time another taker's) from holding us here.
    struct stat seen {};
    if (takeOvers < 16 && Abandoned(held.lockFile, seen) &&
        Remove(held.lockFile, seen) != TBreak::Held) {
      ++takeOvers;
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      HeldLocks().erase(path_);
      throw IoError("Cannot open " + path_ + ": another Quorvex Summit process is changing it; " +
                    "try again when it has finished.");
    }
    std::this_thread::sleep_for(
        std::min(pause, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)));
    pause = std::min(pause * 2, std::chrono::milliseconds(100));
  }
}

TStoreLock::~TStoreLock() {
  auto it = HeldLocks().find(path_);
  if (it == HeldLocks().end()) return;
  if (--it->second.count > 0) return;
  if (const int fd = it->second.fd; fd >= 0) {
    // Removed while its flock is held, and only while it is still this lock's file: one
    // taken over as abandoned (wrongly) belongs to its new holder now.
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) == 0 && ::stat(it->second.lockFile.c_str(), &named) == 0 &&
        SameFile(open, named))
      ::unlink(it->second.lockFile.c_str());
    ::close(fd);
  }
  HeldLocks().erase(it);
}

int TStoreLock::RemoveAbandoned(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 7 || name.front() != '.' || !name.ends_with(".lock")) continue;
    // This process's own locks name a process that runs: they stay.
    const std::string lockFile = it->path().string();
    struct stat seen {};
    if (Abandoned(lockFile, seen) && Remove(lockFile, seen) == TBreak::Removed) ++removed;
  }
  return removed;
}

}  // namespace qs
