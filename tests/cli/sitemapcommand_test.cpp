// The sitemap command and import --sitemap, run in-process.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <sstream>

#include "cli/commandline.h"
#include "indexnow/changeledger.h"
#include "projects/domainstore.h"
#include "support/scriptserver.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

struct Result {
  int exit;
  std::string out, err;
};

class SitemapCommandTest : public testing::Test {
 protected:
  Result Command(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", dir.Root()});
    std::istringstream in;
    std::ostringstream out, err;
    const int exit = RunCommandLine(args, dir.Root(), dir.Root(), {in, out, err});
    return {exit, out.str(), err.str()};
  }
  void NewDomain(const std::string& url) {
    const Result r =
        Command({"new-domain", "--url", url, "--category", "Arts", "--first", "Ada", "--last",
                 "King", "--email", "ada@x.test", "--alt-email", "alt@x.test", "--city", "Paris"});
    ASSERT_EQ(r.exit, kExitOk) << r.err;
  }

  test::TempFolder dir;
};

TEST_F(SitemapCommandTest, WritesTheDomainsSitemapWhereAsked) {
  NewDomain("https://www.shop.example/");
  ASSERT_EQ(
      Command({"new-project", "shop.example", "--url", "https://www.shop.example/a?b=1&c=2"}).exit,
      kExitOk);

  Result r = Command({"sitemap", "SHOP.example"});
  ASSERT_EQ(r.exit, kExitOk) << r.err;
  const std::string path = dir.Root() + "/data/domains/projects/shop.example/sitemap.xml";
  EXPECT_EQ(r.out, "Sitemap written: " + path + "\n");
  const std::string xml = dir.Read("data/domains/projects/shop.example/sitemap.xml");
  EXPECT_NE(xml.find("<loc>https://www.shop.example/a?b=1&amp;c=2</loc>"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<loc>https://www.shop.example/</loc>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<lastmod>"), std::string::npos);  // no change time is known

  r = Command({"sitemap", "shop.example", "--out", dir.Path("elsewhere.xml")});
  ASSERT_EQ(r.exit, kExitOk) << r.err;
  EXPECT_EQ(dir.Read("elsewhere.xml"), xml);

  // A change time the domain's IndexNow ledger knows is the page's <lastmod>; the page it
  // knows nothing of still has none.
  ASSERT_EQ(
      SeedLedgerChangeTimes(dir.AppFolder(), "shop.example",
                            {{"https://www.shop.example/a?b=1&c=2",
                              QDateTime(QDate(2026, 12, 10), QTime(8, 0), QTimeZone::utc())}}),
      1);
  ASSERT_EQ(Command({"sitemap", "shop.example"}).exit, kExitOk);
  const std::string dated = dir.Read("data/domains/projects/shop.example/sitemap.xml");
  EXPECT_NE(dated.find("<loc>https://www.shop.example/a?b=1&amp;c=2</loc>"
                       "<lastmod>2026-12-10T08:00:00Z</lastmod>"),
            std::string::npos)
      << dated;
  EXPECT_EQ(dated.find("<lastmod>"), dated.rfind("<lastmod>")) << dated;

  const struct {
    std::vector<std::string> args;
    int exit;
    const char* err;
  } refused[] = {
      {{"sitemap"}, kExitUsage, "a DOMAIN is needed"},
      {{"sitemap", "shop.example", "--out"}, kExitUsage, "option --out needs a value"},
      {{"sitemap", "shop.example", "--gzip"}, kExitUsage, "unknown option --gzip"},
      {{"sitemap", "a.example", "b.example"}, kExitUsage, "only one DOMAIN is written"},
      {{"sitemap", "nothere.example"}, kExitFailure, "there is no domain \"nothere.example\""},
      {{"sitemap", "shop.example", "--out", dir.Path("no/such/folder/s.xml")}, kExitFailure, ""},
  };
  for (const auto& c : refused) {
    r = Command(c.args);
    EXPECT_EQ(r.exit, c.exit) << c.args.back();
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

TEST_F(SitemapCommandTest, ImportSitemapMakesProjectsOfTheListedPages) {
  test::ScriptServer site;
  const std::string b = site.Base();
  auto answer = [](const std::string& body) {
    return test::Script{test::Write("HTTP/1.0 200 OK\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body),
                        test::Close()};
  };
  // robots.txt (none) first, then the sitemap, then the one page of this host.
  site.SetScripts({test::Script{test::Write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"),
                                test::Close()},
                   answer("<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                          "<url><loc>" +
                          b +
                          "/p.htm</loc></url><url><loc>http://other.example/q.htm</loc></url>"
                          "</urlset>"),
                   answer("<html><head><title>The P page</title></head></html>")});
  NewDomain(b + "/");
  const Result r = Command({"import", "--sitemap", b + "/map.xml"});
  ASSERT_EQ(r.exit, kExitOk) << r.err << r.out;
  EXPECT_NE(r.out.find("Addresses on another host left out: 1 (" + b + "/map.xml)"),
            std::string::npos)
      << r.out;
  const std::vector<std::string> projects =
      TDomainStore(dir.AppFolder()).ReadProjectList("127.0.0.1");
  EXPECT_EQ(projects, (std::vector<std::string>{"/p.htm", "Index"}));
  EXPECT_EQ(
      TDomainStore(dir.AppFolder()).ReadProjectValue("127.0.0.1", "_p.htm", "_p.htm", "title", ""),
      "The P page");
  ASSERT_EQ(site.Requests().size(), 3u);
  EXPECT_EQ(site.Requests()[0].rfind("GET /robots.txt ", 0), 0u) << site.Requests()[0];
  EXPECT_EQ(site.Requests()[1].rfind("GET /map.xml ", 0), 0u) << site.Requests()[1];

  EXPECT_EQ(Command({"import", "--sitemap", b + "/map.xml", b + "/"}).exit, kExitUsage);
}

}  // namespace
}  // namespace qs
