// The import against scripted loopback sites: robots.txt read once before the first page,
// which pages it keeps from being fetched, 4xx/5xx/unreachable files, Crawl-delay in the
// server's own timestamps, Ignore robots.txt; and pages that are not indexable kept out of
// the projects, listed without an "add" link, still offered for updating.
#include <gtest/gtest.h>

#include <chrono>

#include "spider/importfixture.h"
#include "support/scriptserver.h"

namespace qs {
namespace {

using test::Close;
using test::Script;
using test::ScriptServer;
using test::Write;

Script Answer(const std::string& status, const std::string& header, const std::string& body) {
  return {Write("HTTP/1.0 " + status + "\r\n" + header + "\r\n" + body), Close()};
}
Script Page(const std::string& body, const std::string& header = "Content-Type: text/html\r\n") {
  return Answer("200 OK", header, body);
}
Script Robots(const std::string& text, const std::string& status = "200 OK") {
  return Answer(status, "Content-Type: text/plain\r\n", text);
}

class ImportRobotsTest : public test::ImportFixture {
 protected:
  std::string Url(const std::string& path) const { return server.Base() + path; }
  // The paths the server was asked for, in order. A server hands its scripts to the
  // connections in order over its whole life: each import below gets a server of its own.
  std::vector<std::string> Requested() const { return Requested(server); }
  static std::vector<std::string> Requested(const ScriptServer& peer) {
    std::vector<std::string> paths;
    for (const std::string& r : peer.Requests()) {
      const size_t from = r.find(' ') + 1;
      paths.push_back(r.substr(from, r.find(' ', from) - from));
    }
    return paths;
  }
  bool Logged(const std::string& line) const {
    const auto& log = monitor.Log().Lines();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  ScriptServer server;
};

const std::string kRootPage =
    "<title>Home</title><a href=\"a.html\"><a href=\"private/b.html\">"
    "<a href=\"private/open.html\"><a href=\"c.php\">";

TEST_F(ImportRobotsTest, RobotsTxtDecidesWhichPagesAreFetched) {
  const std::string blockedUnreadable =
      "Status: <b>Blocked by robots.txt (robots.txt could not be read)</b>";
  struct Case {
    const char* name;
    Script robots;  // empty: robots.txt is ignored
    std::vector<std::string> fetched;
    std::vector<std::pair<std::string, std::string>> blocked;  // path, status line
    std::string logLine;
  } cases[] = {
      {"our group, not the star group",
       Robots("User-agent: *\nDisallow: /\n\nUser-agent: QuorvexSummit\nDisallow: /private/\n"
              "Allow: /private/open\n"),
       {"/robots.txt", "/", "/a.html", "/private/open.html", "/c.php"},
       {{"/private/b.html", "Status: <b>Blocked by robots.txt (Disallow: /private/)</b>"}},
       "robots.txt read; rules for this program: 2"},
      {"the star group with * and $",
       Robots("User-agent: OtherBot\nDisallow: /\n\nUser-agent: *\nDisallow: /*.php$\n"),
       {"/robots.txt", "/", "/a.html", "/private/b.html", "/private/open.html"},
       {{"/c.php", "Status: <b>Blocked by robots.txt (Disallow: /*.php$)</b>"}},
       "robots.txt read; rules for this program: 1"},
      {"Allow wins a tie",
       Robots("User-agent: *\nDisallow: /a.html\nAllow: /a.html\n"),
       {"/robots.txt", "/", "/a.html", "/private/b.html", "/private/open.html", "/c.php"},
       {},
       "robots.txt read; rules for this program: 2"},
      {"percent-encoded rule",
       Robots("User-agent: *\nDisallow: /%61.html\nDisallow: /private\n"),
       {"/robots.txt", "/", "/c.php"},
       {{"/a.html", "Status: <b>Blocked by robots.txt (Disallow: /%61.html)</b>"},
        {"/private/b.html", "Status: <b>Blocked by robots.txt (Disallow: /private)</b>"},
        {"/private/open.html", "Status: <b>Blocked by robots.txt (Disallow: /private)</b>"}},
       "robots.txt read; rules for this program: 2"},
      {"404 robots.txt allows everything",
       Robots("", "404 Not Found"),
       {"/robots.txt", "/", "/a.html", "/private/b.html", "/private/open.html", "/c.php"},
       {},
       "robots.txt answered 404: every page of this host may be fetched"},
      {"500 robots.txt allows nothing",
       Robots("", "500 Internal Server Error"),
       {"/robots.txt"},
       {{"/", blockedUnreadable}},
       "robots.txt answered 500: no page of this host is fetched in this import"},
      {"unreachable robots.txt allows nothing",
       {Close()},
       {"/robots.txt"},
       {{"/", blockedUnreadable}},
       "robots.txt could not be read: no page of this host is fetched in this import"},
      {"the start page disallowed",
       Robots("User-agent: *\nDisallow: /$\n"),
       {"/robots.txt"},
       {{"/", "Status: <b>Blocked by robots.txt (Disallow: /$)</b>"}},
       "robots.txt read; rules for this program: 1"},
      {"ignored",
       {},
       {"/", "/a.html", "/private/b.html", "/private/open.html", "/c.php"},
       {},
       "robots.txt is not read (Ignore robots.txt)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer site;
    std::vector<Script> scripts;
    if (!c.robots.empty()) scripts.push_back(c.robots);
    scripts.push_back(Page(kRootPage));
    scripts.push_back(Page("<title>Inner</title>"));
    site.SetScripts(scripts);
    ignoreRobots = c.robots.empty();
    ASSERT_EQ(Run(TImportMode::JustSpider, site.Base() + "/", "3", "10"), TImportEnd::Finished);
    EXPECT_EQ(Requested(site), c.fetched);
    const std::vector<std::string> urls = Urls();
    for (const auto& [path, status] : c.blocked) {
      const auto at = std::find(urls.begin(), urls.end(), site.Base() + path);
      ASSERT_NE(at, urls.end()) << path;
      const size_t node = static_cast<size_t>(at - urls.begin());
      EXPECT_EQ(Status(node), status);
      EXPECT_FALSE(monitor.MayAdd(node));
    }
    EXPECT_TRUE(Logged(c.logLine)) << testing::PrintToString(monitor.Log().Lines());
    // Blocked pages count as spidered: the import ends with every known URL handled.
    EXPECT_EQ(monitor.UrlsSpidered(), monitor.Tree().Count());
  }
}

TEST_F(ImportRobotsTest, OneReadPerImportAndTheSitemapLinesAreKept) {
  server.SetScripts({Robots("Sitemap: " + Url("/sitemap.xml") + "\nUser-agent: *\nDisallow:\n"),
                     Page("<a href=\"a.html\">"), Page("<a href=\"/\">")});
  ASSERT_EQ(Run(TImportMode::JustSpider, Url("/"), "3", "10"), TImportEnd::Finished);
  EXPECT_EQ(Requested(), (std::vector<std::string>{"/robots.txt", "/", "/a.html"}));
  const TRobotsRules* rules = monitor.RobotsOf(Url("/anything"));
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->SitemapUrls(), std::vector<std::string>{Url("/sitemap.xml")});
  // A new import reads the file again.
  ScriptServer again;
  again.SetScripts({Robots("User-agent: *\nDisallow: /a\n"), Page("<a href=\"a.html\">")});
  ASSERT_EQ(Run(TImportMode::JustSpider, again.Base() + "/", "3", "10"), TImportEnd::Finished);
  EXPECT_EQ(Requested(again), (std::vector<std::string>{"/robots.txt", "/"}));
  EXPECT_EQ(Status(1), "Status: <b>Blocked by robots.txt (Disallow: /a)</b>");
  EXPECT_EQ(monitor.RobotsOf(again.Base() + "/")->SitemapUrls(), std::vector<std::string>{});
}

TEST_F(ImportRobotsTest, ALongRobotsFileIsCutAndSaidSo) {
  std::string text = "User-agent: *\nDisallow: /a.html\n";
  text += std::string(600 * 1024, '#') + "\nDisallow: /c.php\n";
  server.SetScripts({Robots(text), Page(kRootPage), Page("inner")});
  ASSERT_EQ(Run(TImportMode::JustSpider, Url("/"), "3", "10"), TImportEnd::Finished);
  EXPECT_TRUE(Logged("robots.txt is longer than 500 KiB; only its first 500 KiB were read"));
  const std::vector<std::string> fetched = Requested();
  EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "/a.html"), 0);
  EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "/c.php"), 1);
}

TEST_F(ImportRobotsTest, CrawlDelaySpacesTheRequestsToTheHost) {
  server.SetScripts({Robots("User-agent: *\nCrawl-delay: 0.4\n"),
                     Page("<a href=\"a.html\"><a href=\"b.html\">"), Page("x")});
  ASSERT_EQ(Run(TImportMode::JustSpider, Url("/"), "3", "10"), TImportEnd::Finished);
  const auto times = server.AcceptTimes();
  ASSERT_EQ(times.size(), 4u);  // robots.txt and three pages
  for (size_t i = 1; i < times.size(); ++i)
    EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(360)) << i;
  EXPECT_TRUE(Logged("Crawl-delay between requests to this host (seconds): 0.4"));
}

TEST_F(ImportRobotsTest, StopEndsTheImportDuringACrawlDelay) {
  server.SetScripts({Robots("User-agent: *\nCrawl-delay: 3600\n"),
                     Page("<a href=\"a.html\"><a href=\"b.html\">"), Page("x")});
  // robots.txt was a request to the host too: the start page waits for the delay.
  QTimer::singleShot(300, [&] { monitor.Stop(); });
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(TImportMode::JustSpider, Url("/"), "3", "10"), TImportEnd::Stopped);
  // Nothing but the delay kept the import going; it does not wait it out (at most 60 s).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(Requested(), std::vector<std::string>{"/robots.txt"});
  EXPECT_TRUE(monitor.Waiting(0));
  EXPECT_TRUE(Logged("Crawl-delay between requests to this host (seconds): 60"));
}

// Pages that may not be indexed: each says why in its status line and in the log.
TEST_F(ImportRobotsTest, NonIndexablePagesAreKeptOutOfAddSpidered) {
  const std::string root =
      "<title>Home</title><a href=\"meta.html\"><a href=\"header.html\"><a href=\"canon.html\">"
      "<a href=\"missing.html\"><a href=\"moved.html\"><a href=\"ok.html\">";
  const std::vector<Script> site = {
      Robots("", "404 Not Found"),
      Page(root),
      Page("<title>M</title><meta name=\"googlebot\" content=\"noindex\">"),
      Page("<title>H</title>", "Content-Type: text/html\r\nX-Robots-Tag: noindex\r\n"),
      Page("<title>C</title><link rel=\"canonical\" href=\"/ok.html\">"),
      Answer("404 Not Found", "", "gone"),
      Answer("301 Moved Permanently", "Location: /target.html\r\n", ""),
      Page("<title>Target</title>"),
      Page("<title>Ok</title><link rel=\"canonical\" href=\"ok.html\">"),
  };
  const struct {
    const char* path;
    std::string why;
  } expected[] = {
      {"/meta.html", "noindex in the robots meta tag (googlebot)"},
      {"/header.html", "noindex in the X-Robots-Tag header"},
      {"/canon.html", "its canonical address is " + Url("/ok.html")},
      {"/missing.html", "status 404"},
      {"/moved.html", "relocated to " + Url("/target.html")},
  };
  server.SetScripts(site);
  ASSERT_EQ(Run(TImportMode::AddSpidered, Url("/"), "3", "10"), TImportEnd::Finished);
  EXPECT_EQ(editor.Projects(), (std::vector<std::string>{"/ok.html", "Index"}));
  std::vector<std::string> urls = Urls();
  for (const auto& e : expected) {
    const size_t node =
        static_cast<size_t>(std::find(urls.begin(), urls.end(), Url(e.path)) - urls.begin());
    ASSERT_LT(node, urls.size()) << e.path;
    const std::string reason = e.path == std::string("/missing.html") ? "Not Found" : "OK";
    EXPECT_EQ(Status(node), "Status: <b>" + reason + " Not indexable: " + e.why + "</b>");
    EXPECT_TRUE(Logged(Url(e.path) + "  Not indexable: " + e.why + " (not added to the projects)"))
        << e.path;
  }

  // justspider lists them without the "add" link; the good page keeps it.
  ScriptServer second;
  second.SetScripts(site);
  ASSERT_EQ(Run(TImportMode::JustSpider, second.Base() + "/", "3", "10"), TImportEnd::Finished);
  urls = Urls();
  for (const auto& e : expected) {
    const size_t node = static_cast<size_t>(
        std::find(urls.begin(), urls.end(), second.Base() + e.path) - urls.begin());
    ASSERT_LT(node, urls.size()) << e.path;
    EXPECT_FALSE(monitor.MayAdd(node)) << e.path;
    EXPECT_NE(Status(node).find("Not indexable: "), std::string::npos) << Status(node);
    EXPECT_FALSE(monitor.LinkClicked(node, "add"));
  }
  const auto ok = std::find(urls.begin(), urls.end(), second.Base() + "/ok.html");
  ASSERT_NE(ok, urls.end());
  // The good page became a project in the first import: it is offered for updating.
  EXPECT_EQ(Status(static_cast<size_t>(ok - urls.begin())).find("Not indexable"),
            std::string::npos);
  EXPECT_EQ(editor.Projects(), (std::vector<std::string>{"/ok.html", "Index"}));

  // updateproject still offers the update, and says the page is not indexable.
  AddProject(Url("/meta.html"), "/meta.html", "Old");
  ScriptServer third;
  third.SetScripts({Robots("", "404 Not Found"),
                    Page("<title>M2</title><meta name=\"robots\" content=\"none\">")});
  ASSERT_EQ(Run(TImportMode::UpdateProject, third.Base() + "/meta.html", "1", "1"),
            TImportEnd::Finished);
  EXPECT_EQ(Status(0), "Status: <b>OK <a href=\"update\" value=\"" + third.Base() +
                           "/meta.html\">Update it?</a> Not indexable: noindex in the robots meta "
                           "tag (robots)");
  EXPECT_TRUE(monitor.LinkClicked(0, "update"));
  EXPECT_EQ(ProjectValue("/meta.html", "title"), "M2");
}

}  // namespace
}  // namespace qs
