// The key actions both the windows and the indexnow command use: Generate for a domain, Save
// key file and the first step of Check, with the lines they tell.
#include "indexnow/keyactions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "indexnow/indexnowkey.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

class KeyActionsTest : public testing::Test {
 protected:
  // site.example with three projects at `host`; the passwords given (empty: none).
  void Site(const std::vector<std::string>& passwords, const std::string& host = "site.example") {
    const char* listed[] = {"/a.htm", "/b.htm", "Index"};
    const char* keys[] = {"_a.htm", "_b.htm", "Index"};
    std::string list = "[Session]\r\nCount=3\r\n[List]\r\n";
    for (int i = 0; i < 3; ++i) {
      list += std::string(listed[i]) + "\r\n";
      std::string body = std::string("[") + keys[i] + "]\r\nurl=http://" + host + "/\r\n";
      if (!passwords[size_t(i)].empty()) body += "password=" + passwords[size_t(i)] + "\r\n";
      dir.Write("data/domains/projects/site.example/" + std::string(keys[i]) + ".zro", body);
    }
    dir.Write("data/domains/site.example.zro", list);
  }
  std::string Password(const std::string& key) {
    const std::string text = dir.Read("data/domains/projects/site.example/" + key + ".zro");
    const size_t at = text.find("password=");
    return at == std::string::npos ? "" : text.substr(at + 9, text.find("\r\n", at) - at - 9);
  }

  test::TempFolder dir;
  TAppFolder folder = dir.AppFolder();
  TLanguageTable table;
  TKeyActions actions{folder, table};
};

TEST_F(KeyActionsTest, GenerateWritesOneKeyIntoTheProjectsWithoutOneOnceAgreed) {
  Site({"", "own-key-123", ""});
  std::vector<std::string> asked;
  TKeyGeneration g = actions.Generate("site.example", [&](const std::vector<std::string>& names) {
    asked = names;
    return false;
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"/a.htm", "Index"}));
  EXPECT_EQ(g.key, "");
  EXPECT_EQ(Password("_a.htm"), "");

  g = actions.Generate("site.example", [](const std::vector<std::string>&) { return true; });
  ASSERT_EQ(IndexNowKeyProblem(g.key, table), "");
  EXPECT_EQ(g.written, (std::vector<std::string>{"/a.htm", "Index"}));
  EXPECT_EQ(Password("_a.htm"), g.key);
  EXPECT_EQ(Password("Index"), g.key);
  EXPECT_EQ(Password("_b.htm"), "own-key-123");

  // Every project has a key now: nothing is asked, and the refusal says why.
  bool askedAgain = false;
  g = actions.Generate("site.example", [&](const std::vector<std::string>&) {
    askedAgain = true;
    return true;
  });
  EXPECT_FALSE(askedAgain);
  EXPECT_EQ(g.refusal, table.Lookup("indexnowallkeyed"));
  EXPECT_EQ(g.key, "");
}

TEST_F(KeyActionsTest, SaveWritesTheKeyFileWhereChosenAndRefusesABadKey) {
  const std::string key = "0123456789abcdef";
  std::string offered;
  const auto into = [&](std::string path) {
    return [&offered, path](const std::string& name) {
      offered = name;
      return path;
    };
  };
  EXPECT_EQ(actions.Save(key, into(dir.Path("k.txt"))),
            (TKeyStatus{table.Lookup("indexnowsaved") + " " + dir.Path("k.txt"), false}));
  EXPECT_EQ(offered, key + ".txt");
  EXPECT_EQ(dir.Read("k.txt"), key);

  // Cancelled: nothing written, nothing told.
  EXPECT_EQ(actions.Save(key, into("")), TKeyStatus{});

  // A key the engines refuse is told as a problem before any file is asked for.
  offered.clear();
  const TKeyStatus refused = actions.Save("bad key", into(dir.Path("bad.txt")));
  EXPECT_TRUE(refused.problem);
  EXPECT_EQ(refused.text, IndexNowKeyProblem("bad key", table));
  EXPECT_EQ(offered, "");
  EXPECT_FALSE(dir.Exists("bad.txt"));
}

TEST_F(KeyActionsTest, AFolderNamedAsTheTargetTakesTheFileUnderItsOwnName) {
  std::filesystem::create_directories(dir.Path("upload"));
  const struct {
    std::string target, path;
  } cases[] = {
      {dir.Path("upload"), dir.Path("upload") + "/k.txt"},
      {dir.Path("upload") + "/", dir.Path("upload") + "/k.txt"},
      {dir.Path("upload/named.txt"), dir.Path("upload/named.txt")},
      {dir.Path("missing/named.txt"), dir.Path("missing/named.txt")},
  };
  for (const auto& c : cases) EXPECT_EQ(TKeyActions::PathIn(c.target, "k.txt"), c.path) << c.target;
}

TEST_F(KeyActionsTest, ACheckStartsOnlyForAGoodKeyAndASiteWithAHost) {
  const std::string key = "0123456789abcdef";
  const struct {
    const char* name;
    std::string key, siteUrl;
    TKeyStatus status;
  } cases[] = {
      {"bad key", "short", "http://site.example/", {IndexNowKeyProblem("short", table), true}},
      {"no site", key, "", {table.Lookup("indexnownosite"), true}},
      {"ready",
       key,
       "http://site.example:8080/page.htm",
       {table.Lookup("indexnowchecking") + " https://site.example:8080/" + key + ".txt", false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(actions.PrepareSiteCheck(c.key, c.siteUrl), c.status);
  }
  // A refused check leaves nothing prepared: starting asks no site.
  ASSERT_TRUE(actions.PrepareSiteCheck("short", "http://site.example/").problem);
  actions.StartCheck();
  EXPECT_FALSE(actions.Checking());
}

}  // namespace
}  // namespace qs
