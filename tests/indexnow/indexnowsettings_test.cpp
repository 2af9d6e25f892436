// The [IndexNow] settings: endpoints, cooldown and a domain's key location, each checked as it
// is read, with a message naming what was left out.
#include "indexnow/indexnowsettings.h"

#include <gtest/gtest.h>

#include "support/tempfolder.h"

namespace qs {
namespace {

TEST(IndexNowSettings, EndpointListKeepsHttpsAddressesAndNamesTheRest) {
  const TLanguageTable table;
  const std::string refused = table.Lookup("indexnowbadendpoint") + " ";
  const struct {
    const char* text;
    std::vector<std::string> endpoints;
    std::vector<std::string> problems;
  } cases[] = {
      {"https://a.example/indexnow, https://b.example:8443/indexnow,",
       {"https://a.example/indexnow", "https://b.example:8443/indexnow"},
       {}},
      {"http://plain.example/indexnow,https://a.example/indexnow",
       {"https://a.example/indexnow"},
       {refused + "http://plain.example/indexnow"}},
      {"a.example/indexnow", {}, {refused + "a.example/indexnow"}},
      {"https://", {}, {refused + "https://"}},
      {"https://a.example/index now", {}, {refused + "https://a.example/index now"}},
      {"https://a.example/indexnow?url=x", {}, {refused + "https://a.example/indexnow?url=x"}},
      {"https://me:pw@a.example/indexnow", {}, {refused + "https://me:pw@a.example/indexnow"}},
      {"https://a.example:x1/indexnow", {}, {refused + "https://a.example:x1/indexnow"}},
      {"https://a.example/indexnow,https://a.example/indexnow", {"https://a.example/indexnow"}, {}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    EXPECT_EQ(ParseEndpointList(c.text, table, problems), c.endpoints);
    EXPECT_EQ(problems, c.problems);
  }
}

TEST(IndexNowSettings, CooldownIsNeverBelowTenMinutes) {
  const TLanguageTable table;
  const struct {
    const char* text;
    int minutes;
    bool problem;
  } cases[] = {{"10", 10, false}, {" 45 ", 45, false}, {"3", 10, false},
               {"-5", 10, false}, {"ten", 10, true},   {"", 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    EXPECT_EQ(ParseCooldown(c.text, table, problems), c.minutes);
    EXPECT_EQ(problems.size(), c.problem ? 1u : 0u);
  }
}

TEST(IndexNowSettings, ReadFromTheSettingsFileWithDefaultsAndTheDomainsKeyLocation) {
  test::TempFolder dir;
  const TAppFolder folder = dir.AppFolder();
  const TLanguageTable table;

  TIndexNowSettings s = ReadIndexNowSettings(folder, "site.example", table);
  ASSERT_EQ(s.endpoints.size(), 5u);
  EXPECT_EQ(s.endpoints[0], "https://api.indexnow.org/indexnow");
  EXPECT_EQ(s.endpoints[1], "https://www.bing.com/indexnow");
  EXPECT_EQ(s.cooldownMinutes, 10);
  EXPECT_EQ(s.keyLocation, "");
  EXPECT_TRUE(s.problems.empty());

  dir.Write("dfd.ini",
            "[IndexNow]\r\nendpoints=https://one.example/indexnow,http://two.example/indexnow\r\n"
            "cooldown=30\r\nkeylocation.site.example=https://site.example/keys/k.txt\r\n"
            "keylocation.other.example=ftp://other.example/k.txt\r\n");
  s = ReadIndexNowSettings(folder, "site.example", table);
  EXPECT_EQ(s.endpoints, std::vector<std::string>{"https://one.example/indexnow"});
  EXPECT_EQ(s.cooldownMinutes, 30);
  EXPECT_EQ(s.keyLocation, "https://site.example/keys/k.txt");
  EXPECT_EQ(s.problems, std::vector<std::string>{table.Lookup("indexnowbadendpoint") +
                                                 " http://two.example/indexnow"});

  s = ReadIndexNowSettings(folder, "other.example", table);
  EXPECT_EQ(s.keyLocation, "");
  ASSERT_EQ(s.problems.size(), 2u);
  EXPECT_EQ(s.problems[1], table.Lookup("indexnowbadkeylocation") + " ftp://other.example/k.txt");
}

}  // namespace
}  // namespace qs
