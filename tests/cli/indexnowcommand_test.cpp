// The indexnow command: the domain's key, a new key for the projects without one, the key
// file, and the check against a scripted loopback site.
#include <gtest/gtest.h>

#include <sstream>

#include "base/langtable.h"
#include "cli/commandline.h"
#include "indexnow/indexnowkey.h"
#include "support/scriptserver.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

using test::Close;
using test::ScriptServer;
using test::Write;

class IndexNowCommand : public ::testing::Test {
 protected:
  struct Result {
    int code;
    std::string out, err;
  };
  Result Invoke(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", dir.Root(), "indexnow"});
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCommandLine(args, "/nonexistent", "", {in, out, err});
    return {code, out.str(), err.str()};
  }
  // site.example with three projects: the passwords given (empty: none).
  void Site(const std::string& host, const std::vector<std::string>& passwords) {
    const char* listed[] = {"/a.htm", "/b.htm", "Index"};
    const char* keys[] = {"_a.htm", "_b.htm", "Index"};
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.example\r\n");
    std::string list = "[Session]\r\nCount=3\r\n[List]\r\n";
    for (int i = 0; i < 3; ++i) {
      list += std::string(listed[i]) + "\r\n";
      std::string body = std::string("[") + keys[i] + "]\r\nurl=http://" + host + "/" + "\r\n";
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
  TLanguageTable table;
};

TEST_F(IndexNowCommand, KeyShowsGeneratesAndSaves) {
  Site("site.example", {"", "", ""});
  Result r = Invoke({"key", "site.example"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(r.out,
            table.Lookup("indexnownokey") + "\nProjects without a key: /a.htm, /b.htm, Index\n");

  r = Invoke({"key", "site.example", "--generate", "--save", dir.Root()});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const std::string key = Password("_a.htm");
  ASSERT_EQ(IndexNowKeyProblem(key, table), "");
  EXPECT_EQ(Password("_b.htm"), key);
  EXPECT_EQ(Password("Index"), key);
  EXPECT_EQ(dir.Read(key + ".txt"), key);
  EXPECT_EQ(r.out, "Generated: " + key + " (written into /a.htm, /b.htm, Index)\n" + "Key: " + key +
                       "\n" + "Key file: " + key + ".txt, to be served at https://site.example/" +
                       key + ".txt\n" + table.Lookup("indexnowsaved") + " " + dir.Root() + "/" +
                       key + ".txt\n");

  // Every project has it now: a second --generate changes nothing and says so.
  r = Invoke({"key", "site.example", "--generate", "--save", dir.Path("named.txt")});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(r.err, table.Lookup("indexnowallkeyed") + "\n");
  EXPECT_EQ(Password("Index"), key);
  EXPECT_EQ(dir.Read("named.txt"), key);
}

TEST_F(IndexNowCommand, AProjectWithAnotherOrABadKeyIsNamed) {
  Site("site.example", {"good-key-one", "", "other-key-2"});
  Result r = Invoke({"key", "site.example"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find("Key: good-key-one\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Projects without a key: /b.htm\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Projects with another key: Index\n"), std::string::npos) << r.out;

  Site("site.example", {"bad key 1", "", ""});
  r = Invoke({"key", "site.example", "--save", dir.Path("k.txt")});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_NE(r.out.find(table.Lookup("indexnowkeychars") + " \" \"\n"), std::string::npos) << r.out;
  EXPECT_FALSE(dir.Exists("k.txt"));
  EXPECT_EQ(Invoke({"check", "site.example"}).code, kExitFailure);
}

TEST_F(IndexNowCommand, CheckSaysWhatTheSiteServes) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  const struct {
    const char* name;
    std::string answer;
    int code;
    std::string text;
  } cases[] = {
      {"found", "HTTP/1.0 200 OK\r\n\r\n" + key + "\n", kExitOk, table.Lookup("indexnowfound")},
      {"missing", "HTTP/1.0 404 Not Found\r\n\r\n", kExitFailure, table.Lookup("indexnowmissing")},
      {"different", "HTTP/1.0 200 OK\r\n\r\n<html></html>", kExitFailure,
       table.Lookup("indexnowdifferent")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer site({{Close()}, {Write(c.answer), Close()}});
    site.StartFirstAtOnce(1);
    const std::string host = "127.0.0.1:" + std::to_string(site.Port());
    Site(host, {key, key, key});
    const Result r = Invoke({"check", "site.example"});
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, table.Lookup("indexnowchecking") + " https://" + host + "/" + key + ".txt\n" +
                         c.text + " http://" + host + "/" + key + ".txt\n");
  }
}

TEST_F(IndexNowCommand, UsageAndUnknownDomain) {
  Site("site.example", {"", "", ""});
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"key"},
                                             {"show", "site.example"},
                                             {"check", "site.example", "--generate"},
                                             {"key", "site.example", "--save"},
                                             {"key", "site.example", "--bogus"}}) {
    EXPECT_EQ(Invoke(args).code, kExitUsage) << ::testing::PrintToString(args);
  }
  const Result r = Invoke({"key", "nosuch.example"});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_EQ(r.err, "quorvex-summit: indexnow: no domain nosuch.example\n");
}

}  // namespace
}  // namespace qs
