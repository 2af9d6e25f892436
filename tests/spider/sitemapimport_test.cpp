// The import from sitemaps against a small site on loopback that answers by path: indexes,
// gzip, foreign hosts, robots.txt, and the bad files a site may serve.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <map>

#include "indexnow/changeledger.h"
#include "spider/gzipbytes.h"
#include "spider/importfixture.h"

namespace qs {
namespace {

// Answers GET requests by path from a table, each on its own connection; a path not in the
// table is a 404. Records the paths asked for.
class PathSite {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool hang = false;  // never answers
  };
  PathSite() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
          request->append(socket->readAll());
          if (!request->contains("\r\n\r\n")) return;
          const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
          const std::string path = words.size() > 1 ? words[1].toStdString() : "";
          requested.push_back(path);
          const auto it = answers.find(path);
          const Answer answer = it == answers.end() ? Answer{404, "not here"} : it->second;
          if (answer.hang) return;
          const std::string head = "HTTP/1.1 " + std::to_string(answer.status) +
                                   (answer.status == 200 ? " OK" : " Not Found") +
                                   "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                   "\r\nConnection: close\r\n\r\n";
          socket->write(QByteArray::fromStdString(head + answer.body));
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
  bool Asked(const std::string& path) const {
    return std::find(requested.begin(), requested.end(), path) != requested.end();
  }

  std::map<std::string, Answer> answers;
  std::vector<std::string> requested;

 private:
  QTcpServer server_;
};

std::string Page(const std::string& title) {
  return "<html><head><title>" + title + "</title><meta name=\"description\" content=\"About " +
         title + "\"></head><body><a href=\"/linked.htm\">a link not followed</a></body></html>";
}

class SitemapImportTest : public test::ImportFixture {
 protected:
  std::string UrlSet(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml =
        "<?xml version=\"1.0\"?><urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    for (const auto& [loc, lastmod] : entries)
      xml += "<url><loc>" + loc + "</loc>" +
             (lastmod.empty() ? "" : "<lastmod>" + lastmod + "</lastmod>") + "</url>";
    return xml + "</urlset>";
  }
  std::string Index(const std::vector<std::string>& locs) {
    std::string xml = "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    for (const std::string& loc : locs) xml += "<sitemap><loc>" + loc + "</loc></sitemap>";
    return xml + "</sitemapindex>";
  }
  std::optional<TImportEnd> RunSitemap(const std::string& url, const std::string& sitemapUrl,
                                       TImportMode mode = TImportMode::AddSpidered) {
    monitor.SetSitemapUrl(sitemapUrl);
    handOff.spiderOptions.fromSitemap = true;
    return StartAndWait(mode, url);
  }
  bool Logged(const std::string& key, const std::string& value) const {
    const std::string line = state.languageTable.Lookup(key) + " " + value;
    for (const std::string& l : monitor.Log().Lines())
      if (l.find(line) == 0) return true;
    return false;
  }
  std::string LogText() const {
    std::string text;
    for (const std::string& l : monitor.Log().Lines()) text += l + "\n";
    return text;
  }

  PathSite site;
};

TEST_F(SitemapImportTest, AnIndexWithAGzipChildBecomesProjectsOfThisHostOnly) {
  const std::string b = site.Base();
  site.answers["/sitemap_index.xml"] = {
      200, Index({b + "/pages.xml.gz", b + "/more.xml", b + "/sitemap_index.xml",
                  "http://other.example/elsewhere.xml", b + "/nested.xml"})};
  site.answers["/pages.xml.gz"] = {200,
                                   test::Gzip(UrlSet({{b + "/a.htm", "2026-12-10T08:00:00+00:00"},
                                                      {"http://other.example/b.htm", ""},
                                                      {b + "/c.htm", ""}}))};
  site.answers["/more.xml"] = {200, UrlSet({{b + "/a.htm", ""}, {b + "/d.htm", "2026-11-30"}})};
  site.answers["/nested.xml"] = {200, Index({b + "/never.xml"})};
  for (const char* page : {"/a.htm", "/c.htm", "/d.htm"}) site.answers[page] = {200, Page(page)};

  std::vector<std::pair<std::string, QDateTime>> seeded;
  monitor.OnSitemapLastmod = [&](const std::string& url, const QDateTime& time) {
    seeded.emplace_back(url, time);
  };
  ASSERT_EQ(RunSitemap(b + "/", b + "/sitemap_index.xml"), TImportEnd::Finished);

  EXPECT_EQ(Urls(), (std::vector<std::string>{b + "/a.htm", b + "/c.htm", b + "/d.htm"}));
  for (const char* page : {"/a.htm", "/c.htm", "/d.htm"}) {
    EXPECT_EQ(ProjectValue(page, "title"), page);
    EXPECT_EQ(ProjectValue(page, "description"), std::string("About ") + page);
  }
  EXPECT_EQ(seeded,
            (std::vector<std::pair<std::string, QDateTime>>{
                {b + "/a.htm", QDateTime(QDate(2026, 12, 10), QTime(8, 0), QTimeZone::utc())},
                {b + "/d.htm", QDateTime(QDate(2026, 11, 30), QTime(0, 0), QTimeZone::utc())}}));
  // The lastmods are the pages' change times in the domain's IndexNow ledger.
  EXPECT_EQ(LedgerChangeTime(state.folder, "127.0.0.1", b + "/a.htm"),
            QDateTime(QDate(2026, 12, 10), QTime(8, 0), QTimeZone::utc()));
  EXPECT_EQ(LedgerChangeTime(state.folder, "127.0.0.1", b + "/c.htm"), std::nullopt);
  // Links of the pages are not followed; the other host and the nested index are never asked.
  EXPECT_FALSE(site.Asked("/linked.htm"));
  EXPECT_FALSE(site.Asked("/never.xml"));
  EXPECT_EQ(std::count(site.requested.begin(), site.requested.end(), "/sitemap_index.xml"), 1);
  EXPECT_TRUE(Logged("smrepeated", b + "/sitemap_index.xml")) << LogText();
  EXPECT_TRUE(Logged("smforeignsitemap", "http://other.example/elsewhere.xml")) << LogText();
  EXPECT_TRUE(Logged("smforeign", "1 (" + b + "/pages.xml.gz)")) << LogText();
  EXPECT_TRUE(Logged("smnested", b + "/nested.xml")) << LogText();
  EXPECT_TRUE(Logged("smfound", "3")) << LogText();
}

TEST_F(SitemapImportTest, WithoutASitemapAddressRobotsTxtNamesThemElseSitemapXml) {
  const std::string b = site.Base();
  site.answers["/robots.txt"] = {200, "User-agent: *\nDisallow:\nSitemap: " + b + "/named.xml\n"};
  site.answers["/named.xml"] = {200, UrlSet({{b + "/named.htm", ""}})};
  site.answers["/sitemap.xml"] = {200, UrlSet({{b + "/fallback.htm", ""}})};
  ASSERT_EQ(RunSitemap(b + "/", "", TImportMode::JustSpider), TImportEnd::Finished);
  EXPECT_EQ(Urls(), std::vector<std::string>{b + "/named.htm"});

  site.answers.erase("/robots.txt");
  ASSERT_EQ(RunSitemap(b + "/", "", TImportMode::JustSpider), TImportEnd::Finished);
  EXPECT_EQ(Urls(), std::vector<std::string>{b + "/fallback.htm"});

  // robots.txt is read once in an import: for its rules and the sitemaps it names.
  site.answers["/robots.txt"] = {200, "User-agent: *\nDisallow:\nSitemap: " + b + "/named.xml\n"};
  site.requested.clear();
  ASSERT_EQ(RunSitemap(b + "/", "", TImportMode::JustSpider), TImportEnd::Finished);
  EXPECT_EQ(Urls(), std::vector<std::string>{b + "/named.htm"});
  EXPECT_EQ(std::count(site.requested.begin(), site.requested.end(), "/robots.txt"), 1);
}

TEST_F(SitemapImportTest, BadSitemapsEndWithALogLineAndAddNothing) {
  const std::string b = site.Base();
  std::string longLoc = b + "/" + std::string(10000, 'x');
  site.answers["/bomb.xml.gz"] = {200,
                                  test::GzipBomb(static_cast<size_t>(sitemap::kMaxBytes) + 4096)};
  site.answers["/entities.xml"] = {200, "<!DOCTYPE urlset [<!ENTITY a \"" + b +
                                            "/boom\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                            "<urlset><url><loc>&b;</loc></url></urlset>"};
  site.answers["/long.xml"] = {200, UrlSet({{longLoc, ""}})};
  site.answers["/self.xml"] = {200, Index({b + "/self.xml"})};
  site.answers["/broken.xml.gz"] = {200, std::string("\x1f\x8b\x08\x00garbage", 11)};
  const struct {
    std::string sitemap, key, value;
  } cases[] = {
      {b + "/bomb.xml.gz", "smtoolarge", b + "/bomb.xml.gz"},
      {b + "/entities.xml", "smdoctype", b + "/entities.xml"},
      {b + "/long.xml", "smlongloc", "1 (" + b + "/long.xml)"},
      {b + "/self.xml", "smrepeated", b + "/self.xml"},
      {b + "/broken.xml.gz", "smcorrupt", b + "/broken.xml.gz"},
      {b + "/missing.xml", "smfailed", b + "/missing.xml: 404 Not Found"},
      {"http://localhost:1/sitemap.xml", "smforeignsitemap", "http://localhost:1/sitemap.xml"},
  };
  for (const auto& c : cases) {
    site.requested.clear();
    ASSERT_EQ(RunSitemap(b + "/", c.sitemap), TImportEnd::Finished) << c.sitemap;
    EXPECT_TRUE(Urls().empty()) << c.sitemap;
    EXPECT_TRUE(Logged(c.key, c.value)) << c.sitemap << "\n" << LogText();
    EXPECT_TRUE(Logged("smfound", "0")) << c.sitemap << "\n" << LogText();
    EXPECT_FALSE(site.Asked("/boom")) << c.sitemap;
  }
  EXPECT_EQ(editor.Projects(), std::vector<std::string>{});
}

TEST_F(SitemapImportTest, StopWhileASitemapIsFetchedEndsTheImport) {
  const std::string b = site.Base();
  site.answers["/slow.xml"] = {200, "", true};
  std::optional<TImportEnd> end;
  monitor.OnImportEnded = [&](TImportEnd e) { end = e; };
  monitor.SetSitemapUrl(b + "/slow.xml");
  handOff.spiderOptions.fromSitemap = true;
  monitor.StartImport("addspidered", b + "/", handOff.newProject, handOff.spiderOptions);
  ASSERT_TRUE(QTest::qWaitFor([&] { return site.Asked("/slow.xml"); }, 10000));
  monitor.Stop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, 10000));
  EXPECT_EQ(end, TImportEnd::Stopped);
  EXPECT_TRUE(Urls().empty());
}

}  // namespace
}  // namespace qs
