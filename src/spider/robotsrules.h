// A site's robots.txt as this program reads it: the group that applies to our product
// token, its Allow and Disallow rules, its Crawl-delay, and the Sitemap lines of the file.
//
// Parsing and matching follow the Robots Exclusion Protocol (RFC 9309): groups by their
// user-agent lines (ours case-insensitively, else "*", several groups of one name merged),
// the longest matching rule decides and an Allow wins a tie, "*" matches any run of octets
// and a final "$" anchors the end, and paths are compared in one percent-encoded form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The product token our robots.txt groups are looked up by.
inline constexpr std::string_view kRobotsProductToken = "QuorvexSummit";
// The most of a robots.txt that is read; what follows is ignored.
inline constexpr size_t kRobotsMaxBytes = 500 * 1024;

struct TRobotsRule {
  bool allow = false;
  std::string path;     // as written in the file (trimmed), for messages
  std::string pattern;  // normalised, runs of "*" collapsed; the "$" kept at its end
  size_t literals = 0;  // octets of `pattern` that must appear in a matching path
  // The octets of the pieces after the first "*", as a set: a path without one of them
  // cannot match.
  std::array<uint64_t, 4> needs{};
};

struct TRobotsVerdict {
  bool allowed = true;
  // The rule that decided; none when no rule matched or the whole host is disallowed
  // because its robots.txt could not be read.
  std::optional<TRobotsRule> rule;
};

class TRobotsRules {
 public:
  // No rules: everything is allowed (no robots.txt, or one answered with a 4xx status).
  TRobotsRules() = default;
  // The robots.txt `text` (its first kRobotsMaxBytes are read) for `productToken`.
  static TRobotsRules Parse(std::string_view text,
                            std::string_view productToken = kRobotsProductToken);
  // Everything disallowed: the robots.txt could not be read (a 5xx status, no answer).
  static TRobotsRules DisallowAll();

  // The verdict for a URL ("http://host/path?query") or a path with its query ("/p?q"). The
  // robots.txt itself is always allowed.
  TRobotsVerdict Allowed(std::string_view urlOrPath) const;
  bool Allows(std::string_view urlOrPath) const { return Allowed(urlOrPath).allowed; }

  // The rules of the chosen group, longest pattern first (Allow before Disallow at a tie).
  const std::vector<TRobotsRule>& Rules() const { return rules_; }
  bool DisallowsAll() const { return disallowAll_; }
  // Crawl-delay of the chosen group in seconds, when it names a number >= 0.
  std::optional<double> CrawlDelay() const { return crawlDelay_; }
  // Every Sitemap line of the file, in file order, whichever group it stands in.
  const std::vector<std::string>& SitemapUrls() const { return sitemaps_; }
  // True when the file was longer than kRobotsMaxBytes and was cut.
  bool Truncated() const { return truncated_; }

 private:
  void BuildIndex();

  std::vector<TRobotsRule> rules_;
  // Positions in rules_, ascending, by what a matching path must start with: rules whose
  // text before the first "*" is "/" followed by the octet, and rules that need no more than
  // "/" (or nothing) before a "*". A rule that starts with neither matches no path.
  std::array<std::vector<uint32_t>, 256> bySecondOctet_;
  std::vector<uint32_t> anyStart_;
  std::optional<double> crawlDelay_;
  std::vector<std::string> sitemaps_;
  bool disallowAll_ = false;
  bool truncated_ = false;
};

// The path and query of `url` as robots.txt rules are matched against ("/" for an empty
// path); a text that starts with "/" is taken as a path already. The fragment is dropped.
std::string RobotsPathOf(std::string_view url);

// The one form paths and patterns are compared in: octets outside printable ASCII and a "%"
// that starts no escape percent-encoded, escapes of unreserved characters decoded, hex digits
// in upper case; normalising twice gives the same text. In a
// path (not a `pattern`) "*" and "$" are octets like any other and are encoded too, so that
// a pattern's "%2A" matches them while its "*" and final "$" keep their meaning.
std::string NormaliseRobotsPath(std::string_view path, bool pattern);

// Whether `pattern` (normalised) matches the start of `path` (normalised): "*" any run of
// octets, a final "$" the end of the path.
bool RobotsPatternMatches(std::string_view pattern, std::string_view path);

// "scheme://host:port" of `url`, scheme and host in lower case: robots.txt applies per
// such origin. Empty for a text that is no http or https URL.
std::string RobotsOriginOf(std::string_view url);

}  // namespace qs
