// Whether a fetched page may be indexed: relocations, statuses, X-Robots-Tag header lines,
// robots meta tags for us or for the engines, and canonical links to other addresses.
#include "spider/indexability.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(IndexabilityTest, TheFirstReasonThatKeepsAPageOutOfTheIndex) {
  const std::string url = "http://h.test/dir/page.html";
  const struct Case {
    const char* name;
    int status;
    std::string relocation;
    std::vector<std::string> header;
    std::string page;
    TIndexability expected;
  } cases[] = {
      {"plain page", 200, "", {}, "<title>x</title>", {}},
      {"relocated",
       200,
       "http://h.test/new.html",
       {},
       "",
       {TIndexBlock::Relocated, "http://h.test/new.html"}},
      {"not found", 404, "", {}, "", {TIndexBlock::Status, "404"}},
      {"no content", 204, "", {}, "", {TIndexBlock::Status, "204"}},
      {"header noindex",
       200,
       "",
       {"Content-Type: text/html", "X-Robots-Tag: noindex, nofollow"},
       "",
       {TIndexBlock::NoindexHeader, "X-Robots-Tag: noindex, nofollow"}},
      {"header none, any case",
       200,
       "",
       {"x-robots-tag:NONE"},
       "",
       {TIndexBlock::NoindexHeader, "x-robots-tag:NONE"}},
      {"header for googlebot",
       200,
       "",
       {"X-Robots-Tag: googlebot: noindex"},
       "",
       {TIndexBlock::NoindexHeader, "X-Robots-Tag: googlebot: noindex"}},
      {"header for another crawler", 200, "", {"X-Robots-Tag: otherbot: noindex"}, "", {}},
      {"header with a dated directive",
       200,
       "",
       {"X-Robots-Tag: unavailable_after: 2030-01-01"},
       "",
       {}},
      {"header nofollow only", 200, "", {"X-Robots-Tag: nofollow"}, "", {}},
      {"meta robots",
       200,
       "",
       {},
       R"(<META NAME="Robots" CONTENT="NOINDEX,follow">)",
       {TIndexBlock::NoindexMeta, "robots"}},
      {"meta googlebot single quotes",
       200,
       "",
       {},
       "<meta content='none' name='googlebot'>",
       {TIndexBlock::NoindexMeta, "googlebot"}},
      {"meta bingbot unquoted",
       200,
       "",
       {},
       "<meta name=bingbot content=noindex>",
       {TIndexBlock::NoindexMeta, "bingbot"}},
      {"meta for another crawler", 200, "", {}, R"(<meta name="otherbot" content="noindex">)", {}},
      {"meta robots index", 200, "", {}, R"(<meta name="robots" content="index, follow">)", {}},
      {"noindex in a description",
       200,
       "",
       {},
       R"(<meta name="description" content="noindex">)",
       {}},
      {"canonical elsewhere, relative",
       200,
       "",
       {},
       R"(<link rel="canonical" href="../other.html">)",
       {TIndexBlock::CanonicalElsewhere, "http://h.test/other.html"}},
      {"canonical among other rels",
       200,
       "",
       {},
       R"(<link href="http://h.test/b" rel="alternate canonical">)",
       {TIndexBlock::CanonicalElsewhere, "http://h.test/b"}},
      {"canonical to itself, other spelling",
       200,
       "",
       {},
       R"(<link rel="canonical" href="HTTP://H.TEST:80/dir/./page.html#top">)",
       {}},
      {"canonical to itself, relative",
       200,
       "",
       {},
       R"(<link rel=canonical href="page.html">)",
       {}},
      {"stylesheet link", 200, "", {}, R"(<link rel="stylesheet" href="/s.css">)", {}},
      {"empty canonical", 200, "", {}, R"(<link rel="canonical" href="">)", {}},
      // The order: a relocation or a status comes before anything the page says.
      {"status before noindex",
       500,
       "",
       {"X-Robots-Tag: noindex"},
       "",
       {TIndexBlock::Status, "500"}},
      {"header before meta",
       200,
       "",
       {"X-Robots-Tag: noindex"},
       R"(<meta name="robots" content="noindex">)",
       {TIndexBlock::NoindexHeader, "X-Robots-Tag: noindex"}},
      {"meta before canonical",
       200,
       "",
       {},
       R"(<link rel="canonical" href="/x"><meta name="robots" content="noindex">)",
       {TIndexBlock::NoindexMeta, "robots"}},
  };
  for (const Case& c : cases) {
    const TIndexability got = PageIndexability({url, c.status, c.relocation, &c.header, c.page});
    EXPECT_EQ(got.block, c.expected.block) << c.name;
    EXPECT_EQ(got.detail, c.expected.detail) << c.name;
  }
}

TEST(IndexabilityTest, AttributesInAnyQuotingAndDirectiveLists) {
  const std::string tag = R"(<meta NAME = 'robots' data-x=1 content="a>b" empty>)";
  EXPECT_EQ(TagAttribute(tag, "name"), "robots");
  EXPECT_EQ(TagAttribute(tag, "data-x"), "1");
  EXPECT_EQ(TagAttribute(tag, "empty"), "");
  EXPECT_EQ(TagAttribute(tag, "missing"), std::nullopt);
  // A tag cut at its first ">" inside a value: the value runs to the cut.
  EXPECT_EQ(TagAttribute(R"(<meta content="a>)", "content"), "a");
  for (const char* yes : {"noindex", " NoIndex ", "follow,noindex", "none"})
    EXPECT_TRUE(DirectivesSayNoindex(yes)) << yes;
  for (const char* no : {"", "index", "noindexing", "nofollow, noarchive", "no index"})
    EXPECT_FALSE(DirectivesSayNoindex(no)) << no;
}

}  // namespace
}  // namespace qs
