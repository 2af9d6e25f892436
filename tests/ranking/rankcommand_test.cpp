// The rank command, run in-process against the scripted server.
#include "cli/rankcommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "base/text.h"
#include "net/tlstrust.h"
#include "ranking/rankhistory.h"
#include "support/peers.h"
#include "support/scriptserver.h"
#include "support/tempfolder.h"
#include "support/testca.h"

namespace qs {
namespace {

using test::Close;
using test::ScriptServer;
using test::Write;

struct RankResult {
  int exit;
  std::string out, err;
};

RankResult Rank(const test::TempFolder& dir, const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const int exit = RunRankCommand(dir.AppFolder(), args, {in, out, err});
  return {exit, out.str(), err.str()};
}

std::string Answer(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

class RankCommandTest : public testing::Test {
 protected:
  RankCommandTest() { WriteCatalogue(server.Base()); }
  // Two engines answered at `base`.
  void WriteCatalogue(const std::string& base) {
    dir.Write("data/ranking.czc",
              ReplaceAll("[List]\nZeta\nalpha\n"
                         "[alpha]\nurl=@/a?q=$keyword&s=$page\npage=($curpage-1)*10+1\ndelay=0\n"
                         "search=<a href=\"\n"
                         "[Zeta]\nurl=@/z?q=$keyword\nsearch=<a href=\"\n",
                         "@", base));
  }
  test::TempFolder dir;
  ScriptServer server;
};

TEST_F(RankCommandTest, PrintsStatusDepthAndHitsPerEngine) {
  const std::string other = "<a href=\"http://other.test/\">";
  std::string page2;
  for (int i = 0; i < 6; ++i) page2 += other;
  page2 += "<a href=\"http://www.site.test/page\">";
  server.SetScripts({{Write(Answer(other)), Close()}, {Write(Answer(page2)), Close()}});
  const RankResult r = Rank(dir, {"--url", "http://www.site.test/", "--keyword", "blue widget",
                                  "--depth", "20", "ALPHA"});
  EXPECT_EQ(r.exit, kExitOk) << r.err;
  EXPECT_EQ(r.out, "alpha\n  Status: Finished\n  Searching Top: 20\n  Position 17 " +
                       server.Base() + "/a?q=blue+widget&s=11\n");
  ASSERT_EQ(server.Requests().size(), 2u);
}

TEST_F(RankCommandTest, EveryEngineWhenNoneIsNamed) {
  server.SetScripts({{Write(Answer("<a href=\"http://other.test/\">")), Close()}});
  const RankResult r = Rank(dir, {"--url", "http://www.site.test/", "--keyword", "k"});
  EXPECT_EQ(r.exit, kExitOk) << r.err;
  EXPECT_EQ(r.out,
            "alpha\n  Status: Finished\n  Searching Top: 10\n"
            "Zeta\n  Status: Finished\n  Searching Top: 10\n");
}

// An engine that could not check says why, never Finished; the command fails only when no
// engine could check.
TEST_F(RankCommandTest, CouldNotCheckIsPrintedAndFailsOnlyWhenNoEngineCould) {
  const std::string blocked =
      "Status: Could not check: no results on the page (blocked, or the "
      "page has changed)\n";
  const std::string result = Answer("<a href=\"http://other.test/\">");
  struct {
    const char* what;
    std::vector<test::Script> scripts;  // alpha's page, then Zeta's
    int exit;
    std::string out;
  } cases[] = {
      {"neither engine",
       {{Write(Answer("<html>Please solve this captcha</html>")), Close()}},
       kExitFailure,
       "alpha\n  " + blocked + "  Searching Top: 10\nZeta\n  " + blocked + "  Searching Top: 10\n"},
      {"one of two",
       {{Write("HTTP/1.0 503 Service Unavailable\r\n\r\nbusy"), Close()}, {Write(result), Close()}},
       kExitOk,
       "alpha\n  Status: Could not check: HTTP 503\n  Searching Top: 10\n"
       "Zeta\n  Status: Finished\n  Searching Top: 10\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptServer pages(c.scripts);  // each case from its first connection
    WriteCatalogue(pages.Base());
    const RankResult r = Rank(dir, {"--url", "http://www.site.test/", "--keyword", "k"});
    EXPECT_EQ(r.exit, c.exit) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(RankCommandTest, KeepsTheHistoryOfTheProjectOfTheUrlUnlessToldNot) {
  dir.Write("data/domains/projects/site.test/Index.zro",
            "[Index]\r\nurl=http://www.site.test/\r\n");
  server.SetScripts({{Write(Answer("<a href=\"http://www.site.test/\">")), Close()}});
  const std::vector<std::string> args{"--url", "http://www.site.test/", "--keyword", "k", "Zeta"};
  std::vector<std::string> without = args;
  without.insert(without.begin(), "--no-history");
  EXPECT_EQ(Rank(dir, without).exit, kExitOk);
  EXPECT_FALSE(dir.Exists("data/domains/projects/site.test/Index.rnk"));
  const RankResult r = Rank(dir, args);
  EXPECT_EQ(r.exit, kExitOk) << r.err;
  const TRankHistoryFile file =
      ReadRankHistory(dir.Path("data/domains/projects/site.test/Index.rnk"));
  ASSERT_EQ(file.checks.size(), 1u);
  EXPECT_EQ(file.checks[0].engine, "Zeta");
  EXPECT_EQ(file.checks[0].positions, std::vector<int>{1});
  EXPECT_EQ(server.Requests().size(), 2u);
}

size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Every file under the folder (its path relative to the folder) with its bytes.
std::vector<std::pair<std::string, std::string>> AllFiles(const test::TempFolder& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Root()))
    if (entry.is_regular_file()) {
      const std::string path = std::filesystem::relative(entry.path(), dir.Root()).generic_string();
      files.emplace_back(path, dir.Read(path));
    }
  return files;
}

// A keyed engine's $apikey is replaced by the kept key in the request and nowhere else: not
// in the hit links printed, not in the history, not in any file the run writes, not in what
// the command says. A keyed engine without a key is skipped, and never asked.
TEST_F(RankCommandTest, AKeyedEngineSendsItsKeyAndNothingWrittenOrPrintedShowsIt) {
  const std::string key = "k3y-S3cr3t_77";
  dir.Write("data/domains/projects/site.test/Index.zro",
            "[Index]\r\nurl=http://www.site.test/\r\n");
  dir.Write("dfd.ini", "[Ranking]\r\nkey.alpha=" + key + "\r\n");
  dir.Write("data/ranking.czc",
            ReplaceAll("[List]\nZeta\nalpha\n"
                       "[alpha]\nurl=@/a?key=$apikey&q=$keyword&s=$page\npage=$curpage\n"
                       "delay=0\nsearch=<a href=\"\n"
                       "[Zeta]\nurl=@/z?apikey=$apikey&q=$keyword\nsearch=<a href=\"\n",
                       "@", server.Base()));
  const std::string hit = "<a href=\"http://www.site.test/\">";
  server.SetScripts({{Write(Answer(hit)), Close()},
                     {Write("HTTP/1.0 503 Service Unavailable\r\n\r\nbusy"), Close()}});
  const RankResult r =
      Rank(dir, {"--url", "http://www.site.test/", "--keyword", "$apikey", "--depth", "20"});
  EXPECT_EQ(r.exit, kExitFailure) << r.err;  // the one engine asked could not check

  // Asked with the key, the keyword's own "$apikey" left a keyword; Zeta never asked.
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (int page = 1; page <= 2; ++page) {
    const std::string& request = requests[size_t(page - 1)];
    EXPECT_EQ(request.substr(0, request.find("\r\n")),
              "GET /a?key=" + key + "&q=$apikey&s=" + std::to_string(page) + " HTTP/1.0");
  }
  EXPECT_NE(r.err.find("Zeta skipped: needs an API key"), std::string::npos) << r.err;
  EXPECT_EQ(r.out,
            "alpha\n  Status: Could not check: HTTP 503\n  Searching Top: 20\n"
            "  Position 1 " +
                server.Base() + "/a?key=***&q=$apikey&s=1\n");
  EXPECT_EQ(r.out.find(key), std::string::npos);
  EXPECT_EQ(r.err.find(key), std::string::npos);

  // A finished check keeps its hit's page in the history, masked.
  server.SetScripts({{Write(Answer(hit)), Close()}});
  const RankResult finished = Rank(dir, {"--url", "http://www.site.test/", "--keyword", "k"});
  EXPECT_EQ(finished.exit, kExitOk) << finished.err;
  EXPECT_EQ(finished.out.find(key), std::string::npos);
  EXPECT_EQ(finished.err.find(key), std::string::npos);
  const TRankHistoryFile history =
      ReadRankHistory(dir.Path("data/domains/projects/site.test/Index.rnk"));
  ASSERT_EQ(history.checks.size(), 1u);
  EXPECT_EQ(history.checks[0].resultUrl, server.Base() + "/a?key=***&q=k&s=1");
  bool sawHistory = false;
  for (const auto& [path, bytes] : AllFiles(dir)) {
    SCOPED_TRACE(path);
    sawHistory = sawHistory || path.ends_with(".rnk");
    // dfd.ini holds the key itself, once, as typed; no other file holds it.
    EXPECT_EQ(Count(bytes, key), path == "dfd.ini" ? 1u : 0u);
  }
  EXPECT_TRUE(sawHistory);

  // Named, the keyless engine is skipped and said to be; with nothing left, nothing runs.
  const size_t asked = server.Requests().size();
  const RankResult skipped =
      Rank(dir, {"--url", "http://www.site.test/", "--keyword", "k", "Zeta"});
  EXPECT_EQ(skipped.exit, kExitFailure);
  EXPECT_NE(skipped.err.find("Zeta skipped: needs an API key"), std::string::npos);
  EXPECT_EQ(server.Requests().size(), asked);
}

TEST_F(RankCommandTest, FailuresExitNonZero) {
  struct {
    std::vector<std::string> args;
    int exit;
    std::string err;
  } cases[] = {
      {{"--keyword", "k"}, kExitUsage, "--url"},
      {{"--url", "http://x/"}, kExitUsage, "--keyword"},
      {{"--url", "http://x/", "--keyword", "k", "nosuch"},
       kExitFailure,
       "no ranking engine nosuch"},
      {{"--url", "http://x/", "--keyword", "k", "--depth", "ten"},
       kExitFailure,
       "'ten' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    const RankResult r = Rank(dir, c.args);
    EXPECT_EQ(r.exit, c.exit) << c.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(server.Connections(), 0);
}

// An engine that answers over TLS, trusted through [Security] cafile: directly, and through
// tinyproxy with a CONNECT tunnel.
TEST(RankCommandHttps, AnEngineOverHttpsDirectlyAndThroughTinyproxy) {
  const test::TestCa& ca = test::SharedCa();
  QS_REQUIRE_PEER(ca);
  test::TinyproxyPeer proxy("quser", "qpass");
  QS_REQUIRE_PEER(proxy);
  struct Case {
    const char* name;
    std::string proxySettings;
  };
  const std::vector<Case> cases = {
      {"directly", ""},
      {"through tinyproxy",
       "[Proxy]\r\nKeyProxy=1\r\nProxyHost=127.0.0.1\r\nProxyPort=" + std::to_string(proxy.Port()) +
           "\r\nProxyUserName=quser\r\nProxyPassword=qpass\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer engine({{Write(Answer("<a href=\"https://www.site.test/page\">")), Close()}},
                        ca.Localhost());
    const std::string base = engine.TlsBase("127.0.0.1");
    test::TempFolder dir;
    dir.Write("data/ranking.czc",
              "[List]\nsecure\n[secure]\nurl=" + base + "/a?q=$keyword\nsearch=<a href=\"\n");
    dir.Write("dfd.ini", "[Security]\r\ncafile=" + ca.CaFile() + "\r\n" + c.proxySettings);
    const RankResult r = Rank(dir, {"--url", "https://www.site.test/", "--keyword", "k"});
    EXPECT_EQ(r.exit, kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "secure\n  Status: Finished\n  Searching Top: 10\n  Position 1 " + base + "/a?q=k\n");
    ASSERT_EQ(engine.Requests().size(), 1u);
    EXPECT_EQ(engine.Requests()[0].substr(0, 15), "GET /a?q=k HTTP");
    SetExtraCaFile("");
  }
  EXPECT_NE(proxy.Log().find("CONNECT 127.0.0.1:"), std::string::npos) << proxy.Log();
}

}  // namespace
}  // namespace qs
