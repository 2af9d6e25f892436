#include "platform/processidentity.h"

#include <signal.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QSysInfo>
#include <cerrno>
#include <climits>

#include "base/filesystem.h"

namespace qs {
namespace {

std::string Trimmed(const QByteArray& bytes) {
  return bytes.trimmed().toStdString();
}

// The fields of /proc/PID/stat after the process name, which is in parentheses and may hold
// blanks and parentheses itself: the text after the last ")".
std::optional<std::string> StatAfterName(int64_t pid) {
  std::optional<std::string> stat;
  try {
    stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!stat) return std::nullopt;
  const size_t paren = stat->rfind(')');
  if (paren == std::string::npos) return std::nullopt;
  return stat->substr(paren + 1);
}

std::string ExecutableName() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

std::optional<uint64_t> ProcessStartTicks(int64_t pid) {
  const std::optional<std::string> fields = StatAfterName(pid);
  if (!fields) return std::nullopt;
  // After the name: state (field 3) ... starttime (field 22), blank-separated.
  size_t at = 0;
  for (int field = 3; field < 22; ++field) {
    at = fields->find(' ', at + 1);
    if (at == std::string::npos) return std::nullopt;
  }
  uint64_t ticks = 0;
  size_t digits = 0;
  for (size_t i = at + 1; i < fields->size() && (*fields)[i] >= '0' && (*fields)[i] <= '9'; ++i) {
    ticks = ticks * 10 + static_cast<uint64_t>((*fields)[i] - '0');
    ++digits;
  }
  if (digits == 0 || digits > 19) return std::nullopt;
  return ticks;
}

bool ProcessRunning(int64_t pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  const std::optional<std::string> fields = StatAfterName(pid);
  return !(fields && fields->size() > 1 && (*fields)[1] == 'Z');
}

const TProcessIdentity& ThisProcess() {
  static TProcessIdentity self;
  // Found again in a child made by fork(), which is another process.
  const auto pid = static_cast<int64_t>(::getpid());
  if (self.pid != pid) {
    self.pid = pid;
    self.appName = ExecutableName();
    self.hostName = QSysInfo::machineHostName().toStdString();
    self.machineId = Trimmed(QSysInfo::machineUniqueId());
    self.bootId = Trimmed(QSysInfo::bootUniqueId());
    self.startTicks = ProcessStartTicks(pid);
  }
  return self;
}

}  // namespace qs
