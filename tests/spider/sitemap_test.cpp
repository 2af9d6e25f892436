// Reading and writing sitemaps: documents, their bad forms, gzip and the files written.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>
#include <fstream>
#include <sstream>

#include "projects/domainstore.h"
#include "projects/projecteditor.h"
#include "spider/domainsitemap.h"
#include "spider/gzipbytes.h"
#include "spider/sitemapfetch.h"
#include "spider/sitemapreader.h"
#include "spider/sitemapwriter.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

std::string UrlSet(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">" +
         entries + "</urlset>";
}

std::string Url(const std::string& loc, const std::string& lastmod = "") {
  return "<url><loc>" + loc + "</loc>" +
         (lastmod.empty() ? "" : "<lastmod>" + lastmod + "</lastmod>") + "</url>";
}

TEST(SitemapReadTest, ReadsUrlSetsAndIndexes) {
  const TSitemapDocument set = ReadSitemap(
      UrlSet(Url("\n  http://a.example/x?p=1&amp;q=2  \n", "2026-12-13T10:20:30+01:00") +
             "<url><lastmod>2026-12-01</lastmod><changefreq>daily</changefreq>"
             "<loc>http://a.example/y</loc><priority>0.5</priority></url>" +
             "<url><lastmod>2026-12-01</lastmod></url>" + Url("http://a.example/z", "yesterday")));
  EXPECT_EQ(set.problem, TSitemapProblem::None) << set.detail;
  EXPECT_EQ(set.kind, TSitemapKind::UrlSet);
  EXPECT_EQ(set.entries, (std::vector<TSitemapEntry>{
                             {"http://a.example/x?p=1&q=2", Utc(2026, 12, 13, 9, 20, 30)},
                             {"http://a.example/y", Utc(2026, 12, 1)},
                             {"http://a.example/z", std::nullopt}}));

  const TSitemapDocument index = ReadSitemap(
      "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
      "<sitemap><loc>http://a.example/s1.xml.gz</loc><lastmod>2026-11</lastmod></sitemap>"
      "<sitemap><loc>http://a.example/s2.xml</loc></sitemap></sitemapindex>");
  EXPECT_EQ(index.kind, TSitemapKind::Index);
  EXPECT_EQ(index.entries,
            (std::vector<TSitemapEntry>{{"http://a.example/s1.xml.gz", Utc(2026, 11, 1)},
                                        {"http://a.example/s2.xml", std::nullopt}}));
}

TEST(SitemapReadTest, BadDocumentsStopWithTheirReasonAndKeepWhatCameBefore) {
  const std::string bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE urlset [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
      "<urlset><url><loc>http://a.example/&c;</loc></url></urlset>";
  const std::string longLoc = "http://a.example/" + std::string(10000, 'x');
  struct Case {
    const char* name;
    std::string xml;
    TSitemapProblem problem;
    std::vector<std::string> locs;
    size_t longLocs = 0;
  } cases[] = {
      {"entity expansion", bomb, TSitemapProblem::DocumentType, {}},
      {"external entity",
       "<!DOCTYPE urlset SYSTEM \"file:///etc/passwd\"><urlset>" + Url("http://a.example/") +
           "</urlset>",
       TSitemapProblem::DocumentType,
       {}},
      {"undeclared entity",
       UrlSet(Url("http://a.example/1") + Url("http://a.example/&x;")),
       TSitemapProblem::BadXml,
       {"http://a.example/1"}},
      {"html", "<html><body><a href=\"/x\">x</a></body></html>", TSitemapProblem::NotASitemap, {}},
      {"empty", "", TSitemapProblem::BadXml, {}},
      {"binary", std::string("\x1f\x8b\x08\x00\xff\xfe", 6), TSitemapProblem::BadXml, {}},
      {"long loc",
       UrlSet(Url(longLoc) + Url("http://a.example/2")),
       TSitemapProblem::None,
       {"http://a.example/2"},
       1},
  };
  for (const Case& c : cases) {
    const TSitemapDocument doc = ReadSitemap(c.xml);
    EXPECT_EQ(doc.problem, c.problem) << c.name << ": " << doc.detail;
    std::vector<std::string> locs;
    for (const TSitemapEntry& e : doc.entries) locs.push_back(e.loc);
    EXPECT_EQ(locs, c.locs) << c.name;
    EXPECT_EQ(doc.longLocs, c.longLocs) << c.name;
  }
  // The first line of the cut document is kept: the cut falls inside the second entry.
  std::string two = UrlSet(Url("http://a.example/1") + Url("http://a.example/2"));
  const TSitemapDocument cut = ReadSitemap(two.substr(0, two.find("/2")));
  EXPECT_EQ(cut.problem, TSitemapProblem::BadXml);
  ASSERT_EQ(cut.entries.size(), 1u);
  EXPECT_EQ(cut.entries[0].loc, "http://a.example/1");
}

TEST(SitemapReadTest, MoreThanTheProtocolsEntriesAreCutAtTheBound) {
  std::string entries;
  for (size_t i = 0; i <= sitemap::kMaxEntries; ++i)
    entries += "<url><loc>http://a.example/" + std::to_string(i) + "</loc></url>";
  const TSitemapDocument doc = ReadSitemap(UrlSet(entries));
  EXPECT_EQ(doc.problem, TSitemapProblem::TooManyEntries);
  ASSERT_EQ(doc.entries.size(), sitemap::kMaxEntries);
  EXPECT_EQ(doc.entries.back().loc, "http://a.example/49999");
}

TEST(SitemapReadTest, W3cDateTimeForms) {
  const struct {
    const char* text;
    std::optional<QDateTime> time;
  } cases[] = {
      {"2026", Utc(2026, 1, 1)},
      {"2026-07", Utc(2026, 7, 1)},
      {"2026-07-16", Utc(2026, 7, 16)},
      {"2026-07-16T19:20+01:00", Utc(2026, 7, 16, 18, 20)},
      {"2026-07-16T19:20:30Z", Utc(2026, 7, 16, 19, 20, 30)},
      {"2026-07-16T19:20:30.45-05:30",
       QDateTime(QDate(2026, 7, 17), QTime(0, 50, 30, 450), QTimeZone::utc())},
      {"2026-07-16T19:20:30", std::nullopt},     // a time needs its zone
      {"9999-12-31T23:00-05:00", std::nullopt},  // past the last year once in UTC
      {"0000-01-01", std::nullopt},
      {"2026-02-30", std::nullopt},
      {"2026-13", std::nullopt},
      {"2026-07-16T25:00Z", std::nullopt},
      {"2026-07-16T10:00+15:00", std::nullopt},
      {"16/07/2026", std::nullopt},
      {" 2026-07-16", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseW3cDateTime(c.text), c.time) << c.text;
  EXPECT_EQ(W3cDateTime(QDateTime(QDate(2026, 7, 16), QTime(19, 20, 30, 450), QTimeZone(3600))),
            "2026-07-16T18:20:30Z");
}

TEST(SitemapGzipTest, InflatesWithinTheBoundOnly) {
  const std::string xml = UrlSet(Url("http://a.example/"));
  const std::string packed = test::Gzip(xml);
  EXPECT_TRUE(IsGzip(packed));
  EXPECT_FALSE(IsGzip(xml));
  TInflated whole = InflateGzip(packed);
  EXPECT_EQ(whole.status, TInflateStatus::Ok);
  EXPECT_EQ(whole.bytes, xml);
  // Exactly at the bound still fits; one byte less does not.
  EXPECT_EQ(InflateGzip(packed, static_cast<int64_t>(xml.size())).status, TInflateStatus::Ok);
  EXPECT_EQ(InflateGzip(packed, static_cast<int64_t>(xml.size()) - 1).status,
            TInflateStatus::TooLarge);

  // A bomb: some kilobytes that would become more than 50 MB.
  const std::string bomb = test::GzipBomb(static_cast<size_t>(sitemap::kMaxBytes) + 1024 * 1024);
  ASSERT_LT(bomb.size(), 200u * 1024u);
  const TInflated stopped = InflateGzip(bomb);
  EXPECT_EQ(stopped.status, TInflateStatus::TooLarge);
  EXPECT_TRUE(stopped.bytes.empty());

  EXPECT_EQ(InflateGzip(packed.substr(0, packed.size() / 2)).status, TInflateStatus::Corrupt);
  std::string damaged = packed;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
  EXPECT_NE(InflateGzip(damaged).status, TInflateStatus::Ok);
  EXPECT_EQ(InflateGzip(xml).status, TInflateStatus::Corrupt);
}

TEST(RobotsSitemapLinesTest, FindsTheSitemapFieldsOnly) {
  EXPECT_EQ(RobotsSitemapLines("User-agent: *\r\nDisallow: /private\r\n"
                               "Sitemap: https://a.example/s1.xml\r\n"
                               "  SITEMAP :https://a.example/s2.xml.gz   # the news\n"
                               "# Sitemap: https://a.example/commented.xml\n"
                               "Sitemaps: https://a.example/not-a-field.xml\n"
                               "Sitemap:\n"
                               "sitemap: https://b.example/other-host.xml"),
            (std::vector<std::string>{"https://a.example/s1.xml", "https://a.example/s2.xml.gz",
                                      "https://b.example/other-host.xml"}));
  EXPECT_TRUE(RobotsSitemapLines(std::string(4096, '\0')).empty());
}

// The written files read back as the protocol says they must be.
struct ParsedSitemap {
  std::string root, rootNamespace;
  std::vector<std::string> locs;
  std::vector<std::optional<std::string>> lastmods;
  std::vector<std::string> otherElements;
};

ParsedSitemap Parse(const std::string& bytes) {
  ParsedSitemap parsed;
  QXmlStreamReader reader(QByteArray::fromStdString(bytes));
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string name = reader.name().toString().toStdString();
    if (parsed.root.empty()) {
      parsed.root = name;
      parsed.rootNamespace = reader.namespaceUri().toString().toStdString();
    } else if (name == "url" || name == "sitemap") {
      parsed.lastmods.emplace_back();
      EXPECT_EQ(reader.namespaceUri().toString().toStdString(), sitemap::kNamespace);
    } else if (name == "loc") {
      parsed.locs.push_back(reader.readElementText().toStdString());
    } else if (name == "lastmod") {
      parsed.lastmods.back() = reader.readElementText().toStdString();
    } else {
      parsed.otherElements.push_back(name);
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return parsed;
}

TEST(SitemapWriteTest, OneFileHoldsAbsoluteEscapedAddressesAndKnownChangeTimes) {
  size_t leftOut = 0;
  const std::vector<TSitemapFile> files =
      ComposeSitemaps({{"http://a.example/cat?x=1&y=<2>", Utc(2026, 12, 13, 22, 5)},
                       {"http://a.example/p\xC3\xA1gina con espacio.htm", std::nullopt},
                       {"https://B\xC3\xBC"
                        "cher.example/%7Euser/",
                        Utc(2026, 1, 2, 3, 4, 5)},
                       {"/relative.htm", std::nullopt},
                       {"ftp://a.example/file", std::nullopt},
                       {"", std::nullopt},
                       // 700 characters that take three bytes each once escaped
                       {"http://a.example/" + std::string(700, ' '), std::nullopt}},
                      "sitemap.xml", "http://a.example/", &leftOut);
  EXPECT_EQ(leftOut, 4u);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "sitemap.xml");
  EXPECT_EQ(files[0].bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  // The ampersand reaches the file as an entity, never bare.
  EXPECT_NE(files[0].bytes.find("x=1&amp;y=%3C2%3E"), std::string::npos) << files[0].bytes;

  const ParsedSitemap parsed = Parse(files[0].bytes);
  EXPECT_EQ(parsed.root, "urlset");
  EXPECT_EQ(parsed.rootNamespace, sitemap::kNamespace);
  EXPECT_EQ(parsed.locs,
            (std::vector<std::string>{"http://a.example/cat?x=1&y=%3C2%3E",
                                      "http://a.example/p%C3%A1gina%20con%20espacio.htm",
                                      "https://xn--bcher-kva.example/~user/"}));
  for (const std::string& loc : parsed.locs) {
    const QUrl url(QString::fromStdString(loc), QUrl::StrictMode);
    EXPECT_TRUE(url.isValid() && !url.isRelative()) << loc;
  }
  EXPECT_EQ(parsed.lastmods, (std::vector<std::optional<std::string>>{
                                 "2026-12-13T22:05:00Z", std::nullopt, "2026-01-02T03:04:05Z"}));
  for (const auto& lastmod : parsed.lastmods) {
    if (!lastmod) continue;
    EXPECT_TRUE(ParseW3cDateTime(*lastmod)) << *lastmod;
  }
  EXPECT_TRUE(parsed.otherElements.empty());  // no changefreq, no priority
}

TEST(SitemapWriteTest, OverTheBoundsNumberedFilesAndAnIndex) {
  std::vector<TSitemapUrl> urls;
  for (size_t i = 0; i <= sitemap::kMaxEntries; ++i)
    urls.push_back({"https://a.example/p" + std::to_string(i), std::nullopt});
  urls.back().lastmod = Utc(2026, 12, 1);
  const std::vector<TSitemapFile> files =
      ComposeSitemaps(urls, "sitemap.xml", "https://a.example/");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "sitemap1.xml");
  EXPECT_EQ(files[1].name, "sitemap2.xml");
  EXPECT_EQ(files[2].name, "sitemap.xml");
  const ParsedSitemap first = Parse(files[0].bytes), second = Parse(files[1].bytes);
  EXPECT_EQ(first.locs.size(), sitemap::kMaxEntries);
  EXPECT_EQ(first.locs.front(), "https://a.example/p0");
  EXPECT_EQ(second.locs, std::vector<std::string>{"https://a.example/p50000"});
  const ParsedSitemap index = Parse(files[2].bytes);
  EXPECT_EQ(index.root, "sitemapindex");
  EXPECT_EQ(index.rootNamespace, sitemap::kNamespace);
  EXPECT_EQ(index.locs, (std::vector<std::string>{"https://a.example/sitemap1.xml",
                                                  "https://a.example/sitemap2.xml"}));
  // A file's change time is its newest address's, and only when all of them are known.
  EXPECT_EQ(index.lastmods,
            (std::vector<std::optional<std::string>>{std::nullopt, "2026-12-01T00:00:00Z"}));

  // The byte bound splits as well: every file within it, every address once, in order.
  std::vector<TSitemapUrl> few;
  for (int i = 0; i < 12; ++i)
    few.push_back({"http://a.example/" + std::to_string(i), std::nullopt});
  const TSitemapLimits limits{100, 300};
  const std::vector<TSitemapFile> small =
      ComposeSitemaps(few, "map", "http://a.example/", nullptr, limits);
  ASSERT_GT(small.size(), 2u);
  EXPECT_EQ(small.front().name, "map1");
  std::vector<std::string> all;
  for (size_t i = 0; i + 1 < small.size(); ++i) {
    EXPECT_LE(small[i].bytes.size(), 300u) << small[i].name;
    for (const std::string& loc : Parse(small[i].bytes).locs) all.push_back(loc);
  }
  ASSERT_EQ(all.size(), few.size());
  for (size_t i = 0; i < few.size(); ++i) EXPECT_EQ(all[i], few[i].loc);
}

TEST(SitemapWriteTest, ADomainsProjectsLeaveOutTheNotIndexableAndForeignOnes) {
  test::TempFolder dir;
  TAppState state;
  state.folder = dir.AppFolder();
  TScriptedAnswerer answers;
  TProjectEditor editor(state, answers);
  TNewProjectRecord record;
  record.domain = "a.example";
  record.url = "http://www.a.example/";
  record.listedName = "Index";
  editor.CreateDomain(record);
  for (const auto& [url, listed] : std::vector<std::pair<std::string, std::string>>{
           {"http://www.a.example/", "Index"},
           {"http://www.a.example/new.htm", "/new.htm"},
           {"http://www.a.example/noindex.htm", "/noindex.htm"},
           {"http://other.example/x.htm", "/x.htm"}}) {
    record.url = url;
    record.listedName = listed;
    editor.CreateProject(record);
  }
  TSitemapSources sources;
  sources.changeTime = [](const std::string& url) -> std::optional<QDateTime> {
    if (url.find("new.htm") != std::string::npos) return Utc(2026, 12, 12, 8);
    return std::nullopt;
  };
  sources.indexable = [](const std::string& url) {
    return url.find("noindex") == std::string::npos;
  };
  const std::string path = DefaultSitemapPath(state.folder, "a.example");
  const TDomainSitemap written = WriteDomainSitemap(state.folder, "a.example", path, sources);
  EXPECT_EQ(written.files, std::vector<std::string>{path});
  EXPECT_EQ(written.urls, 2u);
  EXPECT_EQ(written.leftOut, 2u);
  std::ifstream file(path);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const ParsedSitemap parsed = Parse(bytes.str());
  EXPECT_EQ(parsed.locs,
            (std::vector<std::string>{"http://www.a.example/new.htm", "http://www.a.example/"}));
  EXPECT_EQ(parsed.lastmods,
            (std::vector<std::optional<std::string>>{"2026-12-12T08:00:00Z", std::nullopt}));
}

}  // namespace
}  // namespace qs
