#include "spider/robotsrules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qs {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The product token of a user-agent line's value: its leading letters, "-" and "_" (so
// "QuorvexSummit/2.0" names QuorvexSummit), or "*".
std::string_view ProductToken(std::string_view value) {
  if (!value.empty() && value.front() == '*') return "*";
  size_t n = 0;
  while (n < value.size()) {
    const char c = value[n];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) break;
    ++n;
  }
  return value.substr(0, n);
}

TRobotsRule MakeRule(bool allow, std::string_view path) {
  TRobotsRule rule;
  rule.allow = allow;
  rule.path = std::string(path);
  const std::string normal = NormaliseRobotsPath(path, true);
  // Runs of "*" match what one does; collapsing them keeps matching linear in the pattern.
  rule.pattern.reserve(normal.size());
  for (const char c : normal) {
    if (c == '*' && !rule.pattern.empty() && rule.pattern.back() == '*') continue;
    rule.pattern += c;
    if (c != '*') ++rule.literals;
  }
  if (!rule.pattern.empty() && rule.pattern.back() == '$') --rule.literals;
  const size_t star = rule.pattern.find('*');
  if (star != std::string::npos) {
    for (size_t i = star + 1; i < rule.pattern.size(); ++i) {
      const auto c = static_cast<unsigned char>(rule.pattern[i]);
      if (c == '*' || (c == '$' && i + 1 == rule.pattern.size())) continue;
      rule.needs[c >> 6] |= uint64_t{1} << (c & 63);
    }
  }
  return rule;
}

std::optional<double> CrawlDelayValue(std::string_view value) {
  double seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (ec != std::errc() || end == value.data() || !std::isfinite(seconds) || seconds < 0)
    return std::nullopt;
  return seconds;
}

}  // namespace

std::string NormaliseRobotsPath(std::string_view path, bool pattern) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (c == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 &&
        HexValue(path[i + 2]) >= 0) {
      const auto decoded =
          static_cast<unsigned char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
      if (Unreserved(decoded))
        out += static_cast<char>(decoded);
      else
        AppendEscape(out, decoded);
      i += 2;
    } else if (c == '%' || c <= 0x20 || c >= 0x7f || (!pattern && (c == '*' || c == '$')) ||
               (pattern && c == '$' && i + 1 < path.size())) {
      // Only a final "$" anchors a pattern; one inside it is the octet itself. A "%" that
      // starts no escape is one too: left bare it could join the octets after it into one.
      AppendEscape(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool RobotsPatternMatches(std::string_view pattern, std::string_view path) {
  const bool anchored = !pattern.empty() && pattern.back() == '$';
  if (anchored) pattern.remove_suffix(1);
  // The literal pieces between the stars. The first must start the path; each later one is
  // taken where it first occurs after the one before (an earlier place never spoils what
  // follows, as a star may take up any slack); with "$" the last must end the path.
  size_t star = pattern.find('*');
  const std::string_view first = pattern.substr(0, star);
  if (star == std::string_view::npos)
    return anchored ? path == first : path.substr(0, first.size()) == first;
  if (path.substr(0, first.size()) != first) return false;
  size_t pos = first.size();
  for (;;) {
    const size_t next = pattern.find('*', star + 1);
    const std::string_view piece = pattern.substr(star + 1, next - star - 1);
    if (next == std::string_view::npos) {
      if (!anchored) return piece.empty() || path.find(piece, pos) != std::string_view::npos;
      return path.size() >= pos + piece.size() && path.substr(path.size() - piece.size()) == piece;
    }
    if (!piece.empty()) {
      const size_t at = path.find(piece, pos);
      if (at == std::string_view::npos) return false;
      pos = at + piece.size();
    }
    star = next;
  }
}

std::string RobotsPathOf(std::string_view url) {
  if (const size_t hash = url.find('#'); hash != std::string_view::npos) url = url.substr(0, hash);
  if (!url.empty() && url.front() == '/') return std::string(url);
  const size_t scheme = url.find("://");
  const size_t from = scheme == std::string_view::npos ? 0 : scheme + 3;
  const size_t path = url.find_first_of("/?", from);
  if (path == std::string_view::npos) return "/";
  std::string out(url.substr(path));
  if (out.front() == '?') out.insert(out.begin(), '/');
  return out;
}

std::string RobotsOriginOf(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme;
  for (const char c : url.substr(0, colon)) scheme += Lower(c);
  if (scheme != "http" && scheme != "https") return {};
  std::string_view authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority, port;
  const size_t bracket = authority.rfind(']');
  const size_t portColon = authority.rfind(':');
  if (portColon != std::string_view::npos &&
      (bracket == std::string_view::npos || portColon > bracket)) {
    host = authority.substr(0, portColon);
    port = authority.substr(portColon + 1);
  }
  if (host.empty()) return {};
  if (port.empty()) port = scheme == "https" ? "443" : "80";
  std::string origin = scheme + "://";
  for (const char c : host) origin += Lower(c);
  origin += ':';
  origin += port;
  return origin;
}

TRobotsRules TRobotsRules::DisallowAll() {
  TRobotsRules rules;
  rules.disallowAll_ = true;
  return rules;
}

TRobotsRules TRobotsRules::Parse(std::string_view text, std::string_view productToken) {
  TRobotsRules result;
  if (text.size() > kRobotsMaxBytes) {
    text = text.substr(0, kRobotsMaxBytes);
    result.truncated_ = true;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  // Groups of our token and of "*", each merged over the file; which one applies is known
  // only at the end.
  struct Group {
    std::vector<TRobotsRule> rules;
    std::optional<double> crawlDelay;
    bool seen = false;
  } ours, star;
  bool forOurs = false, forStar = false;  // the group the current lines belong to
  bool inRules = false;  // a rule came since the last user-agent line: the next one starts a group

  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));

    if (EqualIgnoreCase(key, "user-agent")) {
      if (inRules) {
        forOurs = forStar = false;
        inRules = false;
      }
      const std::string_view token = ProductToken(value);
      if (token == "*") {
        forStar = star.seen = true;
      } else if (!token.empty() && EqualIgnoreCase(token, productToken)) {
        forOurs = ours.seen = true;
      }
    } else if (EqualIgnoreCase(key, "allow") || EqualIgnoreCase(key, "disallow")) {
      inRules = true;
      // An empty path is no rule ("Disallow:" disallows nothing).
      if (value.empty() || (!forOurs && !forStar)) continue;
      const TRobotsRule rule = MakeRule(EqualIgnoreCase(key, "allow"), value);
      if (forOurs) ours.rules.push_back(rule);
      if (forStar) star.rules.push_back(rule);
    } else if (EqualIgnoreCase(key, "crawl-delay")) {
      inRules = true;
      const std::optional<double> delay = CrawlDelayValue(value);
      if (!delay) continue;
      if (forOurs) ours.crawlDelay = delay;
      if (forStar) star.crawlDelay = delay;
    } else if (EqualIgnoreCase(key, "sitemap")) {
      // Sitemap lines belong to the file, not to a group: they do not end one either.
      if (!value.empty()) result.sitemaps_.emplace_back(value);
    }
  }

  Group& chosen = ours.seen ? ours : star;
  result.rules_ = std::move(chosen.rules);
  result.crawlDelay_ = chosen.crawlDelay;
  // Longest pattern first, Allow first at equal length: the first match decides.
  std::stable_sort(result.rules_.begin(), result.rules_.end(),
                   [](const TRobotsRule& a, const TRobotsRule& b) {
                     if (a.pattern.size() != b.pattern.size())
                       return a.pattern.size() > b.pattern.size();
                     return a.allow && !b.allow;
                   });
  result.BuildIndex();
  return result;
}

void TRobotsRules::BuildIndex() {
  for (uint32_t i = 0; i < rules_.size(); ++i) {
    const std::string& pattern = rules_[i].pattern;
    const size_t first = std::min(pattern.find('*'), pattern.size() - (pattern.back() == '$'));
    if (first <= 1 && (first == 0 || pattern[0] == '/'))
      anyStart_.push_back(i);
    else if (pattern[0] == '/')
      bySecondOctet_[static_cast<unsigned char>(pattern[1])].push_back(i);
  }
}

TRobotsVerdict TRobotsRules::Allowed(std::string_view urlOrPath) const {
  const std::string path = NormaliseRobotsPath(RobotsPathOf(urlOrPath), false);
  if (path == "/robots.txt") return {};
  if (disallowAll_) return {false, std::nullopt};
  std::array<uint64_t, 4> has{};
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    has[c >> 6] |= uint64_t{1} << (c & 63);
  }
  // The candidates of both lists in the rules' order (longest first): the first match decides.
  static const std::vector<uint32_t> kNone;
  const std::vector<uint32_t>& starting =
      path.size() > 1 ? bySecondOctet_[static_cast<unsigned char>(path[1])] : kNone;
  size_t a = 0, b = 0;
  while (a < anyStart_.size() || b < starting.size()) {
    uint32_t i = 0;
    if (b >= starting.size() || (a < anyStart_.size() && anyStart_[a] < starting[b]))
      i = anyStart_[a++];
    else
      i = starting[b++];
    const TRobotsRule& rule = rules_[i];
    if (rule.literals > path.size()) continue;
    if ((rule.needs[0] & ~has[0]) | (rule.needs[1] & ~has[1]) | (rule.needs[2] & ~has[2]) |
        (rule.needs[3] & ~has[3]))
      continue;
    if (RobotsPatternMatches(rule.pattern, path)) return {rule.allow, rule};
  }
  return {};
}

}  // namespace qs
