// robots.txt rules: which group applies to our product token, which rule decides a path,
// the one percent-encoded form paths and patterns are compared in, Crawl-delay, Sitemap
// lines, and files that are huge, binary or hold no rules at all.
#include "spider/robotsrules.h"

#include <gtest/gtest.h>

#include <random>

namespace qs {
namespace {

struct VerdictCase {
  const char* name;
  std::string robots;
  std::string path;
  bool allowed;
  std::string rule;  // the deciding rule as written ("Disallow: /x"); empty when none matched
};

std::string RuleText(const TRobotsVerdict& v) {
  if (!v.rule) return {};
  return std::string(v.rule->allow ? "Allow: " : "Disallow: ") + v.rule->path;
}

TEST(RobotsRulesTest, TheGroupOfOurTokenElseStarDecidesByTheLongestMatch) {
  const std::string twoGroups =
      "User-agent: *\nDisallow: /\n\n"
      "User-agent: quorvexsummit\nDisallow: /private/\n";
  const VerdictCase cases[] = {
      // Group choice: our token, case-insensitively and without its version; else "*".
      {"our group over star", twoGroups, "/page.html", true, ""},
      {"our group's rule", twoGroups, "/private/a.html", false, "Disallow: /private/"},
      {"token with version", "User-agent: QuorvexSummit/2.1\nDisallow: /x\n", "/x", false,
       "Disallow: /x"},
      {"longer token is another crawler",
       "User-agent: QuorvexSummitBot\nDisallow: /\nUser-agent: *\nDisallow: /star\n", "/a", true,
       ""},
      {"star when ours is absent",
       "User-agent: OtherBot\nDisallow: /\nUser-agent: *\nDisallow: /s\n", "/s/1", false,
       "Disallow: /s"},
      {"no group for us", "User-agent: OtherBot\nDisallow: /\n", "/", true, ""},
      {"groups of one token merge",
       "User-agent: QuorvexSummit\nDisallow: /a\n\nUser-agent: other\nDisallow: /b\n\n"
       "User-agent: QuorvexSummit\nDisallow: /c\n",
       "/c", false, "Disallow: /c"},
      {"several agents share a group",
       "User-agent: other\nUser-agent: QuorvexSummit\nDisallow: /shared\n", "/shared", false,
       "Disallow: /shared"},
      {"a rule before any user-agent belongs to no group", "Disallow: /\nUser-agent: *\nAllow: /\n",
       "/x", true, "Allow: /"},
      // Longest match; Allow wins at equal length.
      {"longer allow wins", "User-agent: *\nDisallow: /a\nAllow: /a/b\n", "/a/b/c", true,
       "Allow: /a/b"},
      {"longer disallow wins", "User-agent: *\nAllow: /a\nDisallow: /a/b\n", "/a/b", false,
       "Disallow: /a/b"},
      {"allow wins a tie", "User-agent: *\nDisallow: /page\nAllow: /page\n", "/page", true,
       "Allow: /page"},
      {"empty disallow is no rule", "User-agent: *\nDisallow:\n", "/anything", true, ""},
      {"rules compare with case", "User-agent: *\nDisallow: /Private\n", "/private", true, ""},
      // "*" and "$".
      {"star inside", "User-agent: *\nDisallow: /*.php\n", "/dir/x.php?y=1", false,
       "Disallow: /*.php"},
      {"dollar anchors the end", "User-agent: *\nDisallow: /*.php$\n", "/x.php?y=1", true, ""},
      {"dollar matches at the end", "User-agent: *\nDisallow: /*.php$\n", "/a/x.php", false,
       "Disallow: /*.php$"},
      {"star needs its backtrack", "User-agent: *\nDisallow: /a*b*c$\n", "/abxbyc", false,
       "Disallow: /a*b*c$"},
      {"star backtrack fails", "User-agent: *\nDisallow: /a*b*c$\n", "/abxbycd", true, ""},
      {"dollar alone at root", "User-agent: *\nDisallow: /$\n", "/", false, "Disallow: /$"},
      {"dollar alone lets deeper pass", "User-agent: *\nDisallow: /$\n", "/a", true, ""},
      {"query is part of the path", "User-agent: *\nDisallow: /search?q=\n", "/search?q=x", false,
       "Disallow: /search?q="},
      // Percent-encoding: unreserved escapes decoded, UTF-8 encoded, literal "*" as %2A.
      {"escaped unreserved in the URL", "User-agent: *\nDisallow: /foo/bar/baz\n",
       "/foo/bar/%62%61%7A", false, "Disallow: /foo/bar/baz"},
      {"escaped unreserved in the rule", "User-agent: *\nDisallow: /foo/%62ar\n", "/foo/bar", false,
       "Disallow: /foo/%62ar"},
      {"UTF-8 rule against an encoded URL", "User-agent: *\nDisallow: /foo/\xE3\x83\x84\n",
       "/foo/%e3%83%84", false, "Disallow: /foo/\xE3\x83\x84"},
      {"reserved escape stays", "User-agent: *\nDisallow: /a%2Fb\n", "/a/b", true, ""},
      {"literal asterisk", "User-agent: *\nDisallow: /file-with-a-%2A.html\n",
       "/file-with-a-*.html", false, "Disallow: /file-with-a-%2A.html"},
      {"robots.txt is always allowed", "User-agent: *\nDisallow: /\n", "/robots.txt", true, ""},
      // Syntax: comments, key case, blanks, CR line ends.
      {"comments and odd case", "# hi\r\nUSER-AGENT : * # all\r\n  disallow :  /tmp  # no\r\n",
       "/tmp/x", false, "Disallow: /tmp"},
  };
  for (const VerdictCase& c : cases) {
    const TRobotsVerdict v = TRobotsRules::Parse(c.robots).Allowed(c.path);
    EXPECT_EQ(v.allowed, c.allowed) << c.name;
    EXPECT_EQ(RuleText(v), c.rule) << c.name;
  }
}

TEST(RobotsRulesTest, FullUrlsAreMatchedByTheirPathAndQuery) {
  const TRobotsRules rules = TRobotsRules::Parse("User-agent: *\nDisallow: /$\nDisallow: /*?s=\n");
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://h.test", false},        // no path is "/"
      {"http://h.test/#top", false},   // the fragment is no part of it
      {"http://h.test/a?s=1", false},  // the query is
      {"http://h.test?s=1", false},    // a query without a path
      {"https://h.test:8443/a", true},
  };
  for (const auto& c : cases) EXPECT_EQ(rules.Allows(c.url), c.allowed) << c.url;
  EXPECT_EQ(RobotsPathOf("http://h.test?s=1"), "/?s=1");
}

TEST(RobotsRulesTest, OriginsAreSchemeHostAndPortInOneSpelling) {
  const struct {
    const char* url;
    const char* origin;
  } cases[] = {
      {"http://Example.COM/a", "http://example.com:80"},
      {"HTTP://example.com:80", "http://example.com:80"},
      {"https://user:pw@example.com/x", "https://example.com:443"},
      {"http://127.0.0.1:8080/?q", "http://127.0.0.1:8080"},
      {"http://[::1]:81/", "http://[::1]:81"},
      {"ftp://example.com/", ""},
      {"example.com/a", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RobotsOriginOf(c.url), c.origin) << c.url;
}

TEST(RobotsRulesTest, CrawlDelayOfTheChosenGroupAndEverySitemapLine) {
  const TRobotsRules rules = TRobotsRules::Parse(
      "Sitemap: http://h.test/one.xml\n"
      "User-agent: *\nCrawl-delay: 9\nDisallow: /x\n"
      "Sitemap: http://h.test/two.xml.gz\n"
      "User-agent: QuorvexSummit\nCrawl-delay: 0.5\nAllow: /\n"
      "sitemap:http://h.test/three.xml\n");
  EXPECT_EQ(rules.CrawlDelay(), 0.5);
  EXPECT_EQ(rules.SitemapUrls(),
            (std::vector<std::string>{"http://h.test/one.xml", "http://h.test/two.xml.gz",
                                      "http://h.test/three.xml"}));
  // A Sitemap line does not end a group: the rule after it is still the star group's.
  const TRobotsRules star = TRobotsRules::Parse(
      "User-agent: *\nDisallow: /a\nSitemap: http://h.test/s.xml\nDisallow: /b\n");
  EXPECT_FALSE(star.Allows("/b"));
  for (const char* bad :
       {"Crawl-delay: soon", "Crawl-delay: -3", "Crawl-delay:", "Crawl-delay: nan"})
    EXPECT_EQ(TRobotsRules::Parse(std::string("User-agent: *\n") + bad + "\n").CrawlDelay(),
              std::nullopt)
        << bad;
}

TEST(RobotsRulesTest, AnUnreadableFileDisallowsEverythingButItself) {
  const TRobotsRules none = TRobotsRules::DisallowAll();
  EXPECT_FALSE(none.Allows("/"));
  EXPECT_FALSE(none.Allowed("/a").rule.has_value());
  EXPECT_TRUE(none.Allows("/robots.txt"));
  EXPECT_TRUE(TRobotsRules().Allows("/anything"));
}

// Files nobody writes by hand: what they give is bounded and the matching stays correct.
TEST(RobotsRulesTest, HugeBinaryAndRuleHeavyFilesAreReadWithinBounds) {
  // 10 MB: only the first 500 KiB count; a rule beyond them is not seen.
  std::string big = "User-agent: *\nDisallow: /early\n";
  big += std::string(10 * 1024 * 1024, '#');
  big += "\nDisallow: /late\n";
  const TRobotsRules cut = TRobotsRules::Parse(big);
  EXPECT_TRUE(cut.Truncated());
  EXPECT_FALSE(cut.Allows("/early"));
  EXPECT_TRUE(cut.Allows("/late"));
  EXPECT_EQ(cut.Rules().size(), 1u);

  // Binary noise with NUL bytes: nothing crashes, and a rule on a line of its own still counts.
  std::mt19937 random(7);
  std::string binary;
  for (int i = 0; i < 64 * 1024; ++i) binary += static_cast<char>(random() & 0xFF);
  binary += "\nUser-agent: *\nDisallow: /bin\n";
  EXPECT_FALSE(TRobotsRules::Parse(binary).Allows("/bin/x"));

  // 100,000 rules, far beyond the 500 KiB read: the rules read (one of them given first) still
  // decide by the longest match, whichever order they stand in.
  std::string many = "User-agent: *\nAllow: /5\n";
  for (int i = 0; i < 100000; ++i) many += "Disallow: /" + std::to_string(i % 1000) + "\n";
  const TRobotsRules heavy = TRobotsRules::Parse(many);
  EXPECT_TRUE(heavy.Truncated());
  EXPECT_GT(heavy.Rules().size(), 30000u);
  EXPECT_LT(heavy.Rules().size(), 100000u);
  EXPECT_EQ(RuleText(heavy.Allowed("/512")), "Disallow: /512");
  EXPECT_EQ(RuleText(heavy.Allowed("/5x")), "Allow: /5");
  EXPECT_TRUE(heavy.Allows("/zzz"));

  // A pattern of nothing but stars and a long path: runs of "*" collapse, matching is quick.
  const TRobotsRules stars =
      TRobotsRules::Parse("User-agent: *\nDisallow: /" + std::string(400000, '*') + "q$\n");
  EXPECT_EQ(stars.Rules().at(0).pattern, "/*q$");
  EXPECT_TRUE(stars.Allows("/" + std::string(5000, 'a')));
  EXPECT_FALSE(stars.Allows("/" + std::string(5000, 'a') + "q"));
}

TEST(RobotsRulesTest, StarsTakeAnyRunAndAFinalDollarTheEnd) {
  const struct {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {"/a", "/abc", true},       {"/a$", "/abc", false},     {"/abc$", "/abc", true},
      {"/*", "/", true},          {"/*$", "/x", true},        {"/a*bc$", "/abcbc", true},
      {"/a*bc$", "/abcb", false}, {"/*a*a$", "/a", false},    {"/*a*a$", "/aa", true},
      {"/*b*b", "/abab", true},   {"/*b*b", "/ab", false},    {"/x*", "/y", false},
      {"/*.php$", "/.php", true}, {"/*.php$", "/.ph", false}, {"/a*", "/a", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RobotsPatternMatches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST(RobotsRulesTest, NormalisedPathsAndPatterns) {
  const struct {
    const char* in;
    bool pattern;
    const char* out;
  } cases[] = {
      {"/a%7e%2fb", false, "/a~%2Fb"},          // unreserved decoded, reserved kept, upper hex
      {"/a b\xC3\xA9", false, "/a%20b%C3%A9"},  // blank and UTF-8 encoded
      {"/a*b$", false, "/a%2Ab%24"},            // in a path, "*" and "$" are plain octets
      {"/a*b$", true, "/a*b$"},                 // in a pattern they keep their meaning
      {"/100%", false, "/100%25"},              // a lone "%" stays
      {"/%zz", false, "/%25zz"},
      {"/%%62ar", false, "/%25bar"},  // and stays so: normalising again changes nothing
      {"/%25bar", false, "/%25bar"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseRobotsPath(c.in, c.pattern), c.out) << c.in;
}

}  // namespace
}  // namespace qs
