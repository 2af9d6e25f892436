#include "ranking/rankengine.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"
#include "ranking/rankenginelist.h"
#include "store/biginifile.h"

namespace qs {

std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

TRankEngine ReadRankEngine(const TAppFolder& folder, std::string_view name) {
  TBigIniFile ini(folder.Path(kRankingFile));
  TRankEngine e;
  e.url = ini.ReadText(name, "url", "");
  e.page = ini.ReadText(name, "page", "");
  e.remove = ini.ReadText(name, "remove", "");
  e.replace = ini.ReadText(name, "replace", "");
  e.search = ini.ReadText(name, "search", e.search);
  const std::string delay = TrimBlanks(ini.ReadText(name, "delay", ""));
  double seconds = 0;
  const auto [end, error] = std::from_chars(delay.data(), delay.data() + delay.size(), seconds);
  if (!delay.empty() && error == std::errc() && end == delay.data() + delay.size() && seconds >= 0)
    e.delay = std::min(seconds, kMaxRankDelay);
  ini.Close();
  return e;
}

}  // namespace qs
