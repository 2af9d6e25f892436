#include "store/lockholder.h"

#include <climits>
#include <vector>

namespace qs {
namespace {

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

// Decimal digits only, at most `limit`.
std::optional<uint64_t> Digits(std::string_view text, uint64_t limit) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool Differ(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && a != b;
}

}  // namespace

std::string LockFileText(const TProcessIdentity& holder) {
  std::string text = std::to_string(holder.pid) + "\n";
  for (const std::string* part :
       {&holder.appName, &holder.hostName, &holder.machineId, &holder.bootId})
    text += OneLine(*part) + "\n";
  if (holder.startTicks) text += std::to_string(*holder.startTicks) + "\n";
  return text;
}

std::optional<TProcessIdentity> ParseLockFile(std::string_view text) {
  if (text.empty() || text.size() > kMaxLockFileBytes) return std::nullopt;
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at <= text.size() && lines.size() < 6) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  const std::optional<uint64_t> pid = Digits(lines[0], INT_MAX);
  if (!pid || *pid == 0) return std::nullopt;
  TProcessIdentity holder;
  holder.pid = static_cast<int64_t>(*pid);
  std::string* parts[] = {&holder.appName, &holder.hostName, &holder.machineId, &holder.bootId};
  for (size_t i = 1; i < lines.size() && i <= 4; ++i) *parts[i - 1] = std::string(lines[i]);
  if (lines.size() > 5) holder.startTicks = Digits(lines[5], UINT64_MAX);
  return holder;
}

bool HolderGone(const TProcessIdentity& holder, const TProcessIdentity& here) {
  if (Differ(holder.machineId, here.machineId) || Differ(holder.hostName, here.hostName))
    return false;
  if (Differ(holder.bootId, here.bootId)) return true;
  if (!ProcessRunning(holder.pid)) return true;
  if (!holder.startTicks) return false;
  const std::optional<uint64_t> running = ProcessStartTicks(holder.pid);
  return running && *running != *holder.startTicks;
}

}  // namespace qs
