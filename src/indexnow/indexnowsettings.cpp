#include "indexnow/indexnowsettings.h"

#include <algorithm>
#include <charconv>

#include "net/httpurl.h"
#include "store/settings.h"

namespace qs {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether `text` is an absolute address of one of `schemes` that a request can be made to:
// written with its scheme, a host, no user part, no blank or control character, no fragment.
bool UsableAddress(std::string_view text, std::initializer_list<std::string_view> schemes) {
  bool schemeWritten = false;
  for (std::string_view scheme : schemes) {
    const std::string prefix = std::string(scheme) + "://";
    if (text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix)
      schemeWritten = true;
  }
  if (!schemeWritten) return false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '#') return false;
  }
  const THttpUrl parts = SplitHttpUrl(text);
  if (parts.hasUser || parts.host.empty()) return false;
  for (char c : parts.port) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ParseEndpointList(std::string_view text, const TLanguageTable& table,
                                           std::vector<std::string>& problems) {
  std::vector<std::string> endpoints;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view entry = Trimmed(text.substr(0, comma));
    if (!entry.empty()) {
      // An endpoint takes the key and the site's addresses: it is asked over TLS only, and
      // the query is the program's to write.
      if (UsableAddress(entry, {"https"}) && entry.find('?') == std::string_view::npos) {
        if (std::find(endpoints.begin(), endpoints.end(), entry) == endpoints.end())
          endpoints.emplace_back(entry);
      } else {
        problems.push_back(table.Lookup("indexnowbadendpoint") + " " + std::string(entry));
      }
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return endpoints;
}

int ParseCooldown(std::string_view text, const TLanguageTable& table,
                  std::vector<std::string>& problems) {
  text = Trimmed(text);
  int minutes = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    problems.push_back(table.Lookup("indexnowbadcooldown") + " " + std::string(text));
    return kIndexNowMinCooldownMinutes;
  }
  return std::max(minutes, kIndexNowMinCooldownMinutes);
}

std::string ParseKeyLocation(std::string_view text, const TLanguageTable& table,
                             std::vector<std::string>& problems) {
  text = Trimmed(text);
  if (text.empty()) return {};
  if (!UsableAddress(text, {"https", "http"})) {
    problems.push_back(table.Lookup("indexnowbadkeylocation") + " " + std::string(text));
    return {};
  }
  return std::string(text);
}

std::string KeyLocationKey(std::string_view domain) {
  return "keylocation." + std::string(domain);
}

bool SendsWithSchedule(const TAppFolder& folder, std::string_view domain) {
  const std::string key = "schedule." + std::string(domain);
  TSettingsFile file(folder);
  const bool on = file->Flag({"IndexNow", key, SettingType::Flag, "0"});
  file.Close();
  return on;
}

void SetSendsWithSchedule(const TAppFolder& folder, std::string_view domain, bool on) {
  const std::string key = "schedule." + std::string(domain);
  TSettingsFile file(folder);
  file->WriteFlag({"IndexNow", key, SettingType::Flag, "0"}, on);
  file.Close();
}

TIndexNowSettings ReadIndexNowSettings(const TAppFolder& folder, std::string_view domain,
                                       const TLanguageTable& table) {
  TIndexNowSettings out;
  const std::string locationKey = KeyLocationKey(domain);
  const SettingKey keyLocation{"IndexNow", locationKey, SettingType::Text, ""};
  TSettingsFile file(folder);
  const std::string endpoints = file->Text(setting::kIndexNowEndpoints);
  const std::string cooldown = file->Text(setting::kIndexNowCooldown);
  const std::string location = file->Text(keyLocation);
  // The same bounds as the Options window keeps them in.
  out.ports = std::clamp(file->Number(setting::kPorts), 1, 25);
  out.timeoutSeconds = std::clamp(file->Number(setting::kTimeout), 30, 120);
  file.Close();
  out.endpoints = ParseEndpointList(endpoints, table, out.problems);
  out.cooldownMinutes = ParseCooldown(cooldown, table, out.problems);
  out.keyLocation = ParseKeyLocation(location, table, out.problems);
  return out;
}

}  // namespace qs
