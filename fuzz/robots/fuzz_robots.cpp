// robots.txt as any server may send it, and a page's indexability signals. The input is the
// path to check, a line break, then the file (which is also read as a page).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "spider/indexability.h"
#include "spider/robotsrules.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The plain glob match, octet by octet with backtracking to the last "*": slow, and plainly
// right, to hold the matcher's faster piece-by-piece search against.
bool SlowMatch(std::string_view pattern, std::string_view path) {
  const bool anchored = !pattern.empty() && pattern.back() == '$';
  if (anchored) pattern.remove_suffix(1);
  size_t p = 0, s = 0, star = std::string_view::npos, resume = 0;
  for (;;) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = s;
      continue;
    }
    if (p == pattern.size()) {
      if (!anchored || s == path.size()) return true;
    } else if (s < path.size() && pattern[p] == path[s]) {
      ++p;
      ++s;
      continue;
    }
    if (star == std::string_view::npos || resume >= path.size()) return false;
    p = star + 1;
    s = ++resume;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t eol = input.find('\n');
  const std::string_view path = input.substr(0, std::min<size_t>(eol, 2048));
  const std::string_view text = eol == std::string_view::npos ? "" : input.substr(eol + 1);

  const qs::TRobotsRules rules = qs::TRobotsRules::Parse(text);
  Check(rules.Truncated() == (text.size() > qs::kRobotsMaxBytes));
  Check(rules.Allows("/robots.txt"));
  if (const auto delay = rules.CrawlDelay()) Check(*delay >= 0);

  // The verdict is the longest matching rule's, Allow first at a tie; no rule: allowed.
  const std::string normal = qs::NormaliseRobotsPath(qs::RobotsPathOf(path), false);
  Check(qs::NormaliseRobotsPath(normal, false) == normal);
  const qs::TRobotsVerdict verdict = rules.Allowed(path);
  const qs::TRobotsRule* best = nullptr;
  if (normal != "/robots.txt") {
    for (const qs::TRobotsRule& rule : rules.Rules()) {
      Check(rule.pattern.find("**") == std::string::npos);
      const bool matches = qs::RobotsPatternMatches(rule.pattern, normal);
      if (normal.size() <= 256) Check(matches == SlowMatch(rule.pattern, normal));
      if (!matches) continue;
      if (!best || rule.pattern.size() > best->pattern.size() ||
          (rule.pattern.size() == best->pattern.size() && rule.allow && !best->allow))
        best = &rule;
    }
  }
  Check(verdict.allowed == (best ? best->allow : true));
  Check(verdict.rule.has_value() == (best != nullptr));
  if (best) Check(verdict.rule->pattern.size() == best->pattern.size());

  const std::vector<std::string> header{std::string(path)};
  const qs::TIndexability indexability =
      qs::PageIndexability({"http://h.test/dir/page.html", 200, "", &header, text});
  Check(indexability.block != qs::TIndexBlock::Relocated &&
        indexability.block != qs::TIndexBlock::Status);
  return 0;
}
