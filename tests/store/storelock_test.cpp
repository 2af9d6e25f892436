// The store lock against lock files left by other processes: a holder that is gone loses
// its lock at once, one that runs keeps it, and start-up removes what the gone ones left.
#include "store/storelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QProcess>
#include <chrono>
#include <filesystem>

#include "base/errors.h"
#include "store/biginifile.h"
#include "store/lockholder.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

using namespace std::chrono_literals;

// A process that has ended: its number names no process any more.
TProcessIdentity EndedProcess() {
  QProcess p;
  p.start("sleep", {"30"});
  EXPECT_TRUE(p.waitForStarted(10000));
  TProcessIdentity gone = ThisProcess();
  gone.pid = p.processId();
  gone.startTicks = ProcessStartTicks(gone.pid);
  p.kill();
  EXPECT_TRUE(p.waitForFinished(10000));
  return gone;
}

class StoreLockTest : public ::testing::Test {
 protected:
  // With no wait at all, a lock is either free or taken over at once, or refused.
  StoreLockTest() : oldWait_(TStoreLock::Wait()) { TStoreLock::SetWait(0ms); }
  ~StoreLockTest() override { TStoreLock::SetWait(oldWait_); }

  // Leaves the lock file `text`, last written `age` ago.
  void LeaveLock(const std::string& text, std::chrono::seconds age = 0s) {
    dir.Write(".t.ini.lock", text);
    std::filesystem::last_write_time(lockFile, std::filesystem::file_time_type::clock::now() - age);
  }
  // Whether a store on the file opens (and so holds its lock) now.
  bool Opens() {
    try {
      TBigIniFile ini(file);
      ini.Close();
      return true;
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find("another Quorvex Summit process is changing it"),
                std::string::npos)
          << e.what();
      return false;
    }
  }

  test::TempFolder dir;
  std::string file = dir.Path("t.ini");
  std::string lockFile = dir.Path(".t.ini.lock");

 private:
  std::chrono::milliseconds oldWait_;
};

TEST_F(StoreLockTest, ALockWhoseHolderIsGoneIsTakenOverAtOnceAndOneThatRunsIsKept) {
  const TProcessIdentity self = ThisProcess();
  auto with = [&](auto change) {
    TProcessIdentity holder = self;
    change(holder);
    return LockFileText(holder);
  };
  const TProcessIdentity ended = EndedProcess();
  const struct {
    const char* what;
    std::string text;
    std::chrono::seconds age;
    bool opens;
  } cases[] = {
      {"its process has ended", LockFileText(ended), 0s, true},
      {"its process runs (this one)", LockFileText(self), 0s, false},
      {"another process got its number", with([](auto& h) { h.startTicks = *h.startTicks + 1; }),
       0s, true},
      {"written before the machine restarted", with([](auto& h) { h.bootId = "earlier-boot"; }), 0s,
       true},
      {"of another machine, which cannot be asked", with([&](auto& h) {
         h = ended;
         h.machineId = "another-machine";
       }),
       0s, false},
      {"of another host name", with([&](auto& h) {
         h = ended;
         h.hostName = "elsewhere";
       }),
       0s, false},
      {"of another machine, and hung for six minutes",
       with([&](auto& h) { h.machineId = "another-machine"; }), 360s, true},
      {"written by QLockFile without a boot id, its process ended",
       std::to_string(ended.pid) + "\nquorvex-summit\n" + self.hostName + "\n", 0s, true},
      {"empty, just made (its holder may be writing it)", "", 0s, false},
      {"empty, left by a writer killed seconds ago", "", 10s, true},
      {"not a lock file's lines, seconds old", "garbage\n", 10s, true},
      {"its number alone, just written", std::to_string(ended.pid), 0s, true},
  };
  for (const auto& c : cases) {
    LeaveLock(c.text, c.age);
    EXPECT_EQ(Opens(), c.opens) << c.what;
    // A lock taken over is left as any other: no file when the store is closed.
    EXPECT_EQ(dir.Exists(".t.ini.lock"), !c.opens) << c.what;
  }
}

// The same lines while a child process runs and after it ended.
TEST_F(StoreLockTest, AChildThatHoldsTheLockKeepsItUntilItEnds) {
  QProcess child;
  child.start("sleep", {"30"});
  ASSERT_TRUE(child.waitForStarted(10000));
  TProcessIdentity holder = ThisProcess();
  holder.pid = child.processId();
  holder.startTicks = ProcessStartTicks(holder.pid);
  ASSERT_TRUE(holder.startTicks.has_value());
  LeaveLock(LockFileText(holder));
  EXPECT_FALSE(Opens());
  EXPECT_FALSE(Opens());
  child.kill();
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_TRUE(Opens());
}

// A holder that seems gone by its lines but still holds its file's flock (a process of
// another PID namespace sharing the folder, say) keeps the lock.
TEST_F(StoreLockTest, AFlockedLockFileIsNeverRemoved) {
  LeaveLock(LockFileText(EndedProcess()));
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(Opens());
  EXPECT_TRUE(dir.Exists(".t.ini.lock"));
  ::close(fd);
  EXPECT_TRUE(Opens());
}

// The lock file names this process from the moment it exists; and a holder whose lock was
// taken over never removes the new holder's file.
TEST_F(StoreLockTest, TheLockFileNamesItsHolderAndOnlyItsHolderRemovesIt) {
  {
    const TStoreLock lock(file);
    const std::optional<TProcessIdentity> holder = ParseLockFile(dir.Read(".t.ini.lock"));
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->pid, ::getpid());
    EXPECT_EQ(holder->bootId, ThisProcess().bootId);
    EXPECT_FALSE(holder->bootId.empty());
    EXPECT_EQ(holder->startTicks, ProcessStartTicks(::getpid()));
    EXPECT_FALSE(HolderGone(*holder, ThisProcess()));
    // Another process's lock replaces this one's file.
    dir.Write(".t.ini.new", "4321\n");
    std::filesystem::rename(dir.Path(".t.ini.new"), lockFile);
  }
  EXPECT_EQ(dir.Read(".t.ini.lock"), "4321\n");
  // No temporary file is left behind either.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Root())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(StoreLockTest, RemovingAbandonedLocksLeavesThoseOfRunningHolders) {
  const struct {
    const char* file;
    std::string text;
    std::chrono::seconds age;
    bool stays;
  } cases[] = {
      {".a.zro.lock", LockFileText(EndedProcess()), 0s, false},
      {".b.zro.lock", LockFileText(ThisProcess()), 0s, true},
      {".c.zro.lock", "", 60s, false},
      {".d.zro.lock", "", 0s, true},
      {"e.zro.lock", LockFileText(EndedProcess()), 0s, true},  // not a lock file's name
  };
  for (const auto& c : cases) {
    dir.Write(c.file, c.text);
    std::filesystem::last_write_time(dir.Path(c.file),
                                     std::filesystem::file_time_type::clock::now() - c.age);
  }
  EXPECT_EQ(TStoreLock::RemoveAbandoned(dir.Root()), 2);
  for (const auto& c : cases) EXPECT_EQ(dir.Exists(c.file), c.stays) << c.file;
  EXPECT_EQ(TStoreLock::RemoveAbandoned(dir.Path("missing")), 0);
}

TEST(LockHolder, LockFileLinesReadBackAsTheirHolder) {
  TProcessIdentity full;
  full.pid = 4242;
  full.appName = "quorvex-summit";
  full.hostName = "desk";
  full.machineId = "0123abcd";
  full.bootId = "5e1f-boot";
  full.startTicks = 987654321;
  const std::optional<TProcessIdentity> back = ParseLockFile(LockFileText(full));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->pid, 4242);
  EXPECT_EQ(back->appName, "quorvex-summit");
  EXPECT_EQ(back->hostName, "desk");
  EXPECT_EQ(back->machineId, "0123abcd");
  EXPECT_EQ(back->bootId, "5e1f-boot");
  EXPECT_EQ(back->startTicks, 987654321u);
  // A line break in a name would shift every later line.
  full.hostName = "two\nlines";
  EXPECT_EQ(ParseLockFile(LockFileText(full))->machineId, "0123abcd");

  const struct {
    std::string text;
    std::optional<int64_t> pid;
    const char* bootId;
    std::optional<uint64_t> startTicks;
  } cases[] = {
      {"", std::nullopt, "", std::nullopt},
      {"\n", std::nullopt, "", std::nullopt},
      {"0\n", std::nullopt, "", std::nullopt},
      {"-12\n", std::nullopt, "", std::nullopt},
      {" 12\n", std::nullopt, "", std::nullopt},
      {"12x\n", std::nullopt, "", std::nullopt},
      {"2147483648\n", std::nullopt, "", std::nullopt},
      {"99999999999999999999999\n", std::nullopt, "", std::nullopt},
      {"2147483647", 2147483647, "", std::nullopt},
      {"12\r\napp\r\nhost\r\nmachine\r\nboot\r\n77\r\n", 12, "boot", 77u},
      {"12\napp\nhost\nmachine\nboot\nsoon\n", 12, "boot", std::nullopt},
      {"12\napp\nhost\nmachine\nboot\n18446744073709551616\n", 12, "boot", std::nullopt},
      {"12\n" + std::string(kMaxLockFileBytes, 'x'), std::nullopt, "", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<TProcessIdentity> holder = ParseLockFile(c.text);
    ASSERT_EQ(holder.has_value(), c.pid.has_value()) << c.text;
    if (!holder) continue;
    EXPECT_EQ(holder->pid, *c.pid) << c.text;
    EXPECT_EQ(holder->bootId, c.bootId) << c.text;
    EXPECT_EQ(holder->startTicks, c.startTicks) << c.text;
  }
}

}  // namespace
}  // namespace qs
