// The [IndexNow] settings of dfd.ini a domain's sending reads: the endpoints (the first is
// asked, the rest are fallbacks), the cooldown, and where the domain's key file is when it is
// not at the site's root. Every value is checked as it is read: an entry that cannot be used
// is left out and named in `problems`, never sent to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"
#include "base/langtable.h"

namespace qs {

inline constexpr int kIndexNowMinCooldownMinutes = 10;

struct TIndexNowSettings {
  std::vector<std::string> endpoints;
  int cooldownMinutes = kIndexNowMinCooldownMinutes;
  std::string keyLocation;  // empty: https://<host>/<key>.txt
  int ports = 5;            // [Application] ports: pages fetched at once
  int timeoutSeconds = 90;  // [Application] timeout: of one request
  std::vector<std::string> problems;
};

// The usable endpoints of a comma-separated list. An entry that is not an https:// address
// with a host (http://, blanks, a query, a user part, no host) is left out and named in
// `problems`; empty entries (a comma at the end) are nothing.
std::vector<std::string> ParseEndpointList(std::string_view text, const TLanguageTable& table,
                                           std::vector<std::string>& problems);

// The cooldown from its stored text: not a number is the default (with a problem), fewer
// minutes than the least are the least.
int ParseCooldown(std::string_view text, const TLanguageTable& table,
                  std::vector<std::string>& problems);

// A key location: an absolute http:// or https:// address of a file, or empty. Anything else
// is empty, with a problem.
std::string ParseKeyLocation(std::string_view text, const TLanguageTable& table,
                             std::vector<std::string>& problems);

// The settings file's key for a domain's key location: keylocation.<domain>.
std::string KeyLocationKey(std::string_view domain);

// Whether a scheduled run of any project of `domain` ends by finding and sending the
// domain's changes: [IndexNow] schedule.<domain>, "1" or "0" (the default).
bool SendsWithSchedule(const TAppFolder& folder, std::string_view domain);
void SetSendsWithSchedule(const TAppFolder& folder, std::string_view domain, bool on);

// Reads [IndexNow] of \dfd.ini for `domain`. Throws what the store throws.
TIndexNowSettings ReadIndexNowSettings(const TAppFolder& folder, std::string_view domain,
                                       const TLanguageTable& table);

}  // namespace qs
