// Domain names, listed names and ProjectKeys from URLs, and the names refused as file names.
#include "projects/naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"

namespace qs {
namespace {

TEST(Naming, UrlsGiveDomainListedNameAndKey) {
  struct Case {
    const char* url;
    const char* domain;
    const char* listed;
    const char* key;
  } cases[] = {
      {"http://www.example.com/", "example.com", "Index", "Index"},
      {"http://www.example.com", "example.com", "Index", "Index"},
      {"example.com/dir/page.html?id=3", "example.com", "/dir/page.html", "_dir_page.html"},
      {"http://example.com/?id=3", "example.com", "/", "_"},  // Index test before the cut
      {"http://user:pw@www.site.org:8080/a/b_c.htm", "site.org", "/a/b_c.htm", "_a_b_c.htm"},
      {"https://WWW.Example.com/x", "example.com", "/x", "_x"},
      {"http://wwwx.com/y", "wwwx.com", "/y", "_y"},
      {"http://host.net?q=1", "host.net", "", ""},  // nothing before the "?": no name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DomainNameOf(c.url), c.domain) << c.url;
    EXPECT_EQ(ListedNameOf(c.url), c.listed) << c.url;
    EXPECT_EQ(ProjectKeyOf(ListedNameOf(c.url)), c.key) << c.url;
  }
}

// Every spelling of a host gives one domain name: ASCII letters in lower case, an
// international name in Unicode, an IPv6 literal with its brackets.
TEST(Naming, OneHostGivesOneDomainName) {
  const struct {
    const char* url;
    const char* domain;
  } cases[] = {
      {"http://Example.COM/", "example.com"},
      {"http://example.com/", "example.com"},
      {"http://EXAMPLE.com/page.htm", "example.com"},
      {"http://Example.com", "example.com"},
      {"HTTP://WWW.EXAMPLE.COM/", "example.com"},
      {"http://example.com./", "example.com"},
      {"http://b\xC3\xBC"
       "cher.example/",
       "b\xC3\xBC"
       "cher.example"},
      {"http://B\xC3\x9C"
       "CHER.example/",
       "b\xC3\xBC"
       "cher.example"},
      {"http://xn--bcher-kva.example/",
       "b\xC3\xBC"
       "cher.example"},
      {"http://XN--BCHER-KVA.EXAMPLE/",
       "b\xC3\xBC"
       "cher.example"},
      {"http://www.xn--bcher-kva.example/",
       "b\xC3\xBC"
       "cher.example"},
      {"http://bu\xCC\x88"
       "cher.example/",
       "b\xC3\xBC"
       "cher.example"},  // u + combining mark
      {"http://b\xC3\xBC"
       "cher/",
       "b\xC3\xBC"
       "cher"},
      {"http://B\xC3\x9C"
       "CHER/",
       "b\xC3\xBC"
       "cher"},
      {"http://xn--bcher-kva/",
       "b\xC3\xBC"
       "cher"},
      {"http://[::1]:8080/", "[::1]"},
      {"http://user@[2001:DB8::1]/a", "[2001:db8::1]"},
      {"http://127.0.0.1:8080/", "127.0.0.1"},
      {"http://my_site.example/", "my_site.example"},  // not a host name the mapping takes
  };
  for (const auto& c : cases) EXPECT_EQ(DomainNameOf(c.url), c.domain) << c.url;
  EXPECT_EQ(ListedNameOf("http://[::1]:8080/a/b.htm"), "/a/b.htm");
  EXPECT_EQ(ListedNameOf("http://[::1]:8080/"), "Index");
  EXPECT_TRUE(IsIpv6Literal(DomainNameOf("http://[::1]:8080/")));
  EXPECT_FALSE(IsIpv6Literal("example.com"));
}

// Lists written before hosts had one form may hold several spellings of one host.
TEST(Naming, SpellingsOfOneHostAreFoundAndGrouped) {
  const std::vector<std::string> listed = {"Example.COM",
                                           "b\xC3\xBC"
                                           "cher.de",
                                           "example.com",
                                           "other.org",
                                           "xn--bcher-kva.de",
                                           "EXAMPLE.com"};
  EXPECT_EQ(SameHostGroups(listed),
            (std::vector<std::vector<std::string>>{{"Example.COM", "example.com", "EXAMPLE.com"},
                                                   {"b\xC3\xBC"
                                                    "cher.de",
                                                    "xn--bcher-kva.de"}}));
  EXPECT_TRUE(SameHostGroups({"a.com", "b.com"}).empty());
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"example.com", 2},  // listed as it is: that entry
      {"Example.COM", 0},
      {"eXample.com", 0},  // another spelling: the first of the host
      {"www.example.com", 0},
      {"B\xC3\x9C"
       "CHER.de",
       1},
      {"xn--bcher-kva.de", 4},
      {"XN--BCHER-KVA.de", 1},
      {"other.org", 3},
      {"new.org", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(IndexOfSameDomain(listed, c.name), c.index) << c.name;
  EXPECT_TRUE(SameDomain("Example.COM", "example.com"));
  EXPECT_FALSE(SameDomain("example.com", "example.org"));
}

TEST(Naming, UrlsThatDifferOnlyAfterTheQueryShareAListedName) {
  EXPECT_EQ(ListedNameOf("http://a.com/p.php?x=1"), ListedNameOf("http://a.com/p.php?x=2"));
}

TEST(Naming, KeysLeadBackToTheirFiles) {
  // A listed name with "_" does not come back from its key, but its key always does.
  for (const char* listed : {"/dir/page.html", "/my_page.htm", "Index", "/a__b/"}) {
    const std::string key = ProjectKeyOf(listed);
    EXPECT_EQ(ProjectKeyOf(ListedNameOfKey(key)), key) << listed;
  }
  EXPECT_EQ(ListedNameOfKey("_dir_page.html"), "/dir/page.html");
  EXPECT_EQ(ListedNameOfKey("_my_page.htm"), "/my/page.htm");
}

TEST(Naming, NamesThatWouldLeaveTheFolderAreRefused) {
  const std::string refused[] = {
      "",
      ".",
      "..",
      "a/b",
      "..\\..\\etc",
      std::string("a\0b", 3),
      "tab\there",
      "line\nbreak",
      "[section]",
      std::string(241, 'n'),
  };
  for (const auto& name : refused) {
    EXPECT_FALSE(NameProblem(name).empty()) << name;
    EXPECT_THROW(CheckDomainName(name), NameError) << name;
    EXPECT_THROW(CheckProjectKey(name), NameError) << name;
  }
  for (const char* name : {"example.com", "_dir_page.html", "Index", "..x", "[a", "caf\xC3\xA9"})
    EXPECT_EQ(NameProblem(name), "") << name;
  EXPECT_EQ(NameProblem(std::string(240, 'n')), "");
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST(Naming, AUrlIsSubmittableWithAnHttpSchemeAndAHost) {
  const struct {
    const char* url;
    const char* problem;
  } cases[] = {
      {"http://site.com/", ""},           {"HTTPS://site.com/a.htm?x=1", ""},
      {"http://user@site.com:8080", ""},  {"", "urlempty"},
      {"site.com/", "urlscheme"},         {"ftp://site.com/", "urlscheme"},
      {" http://site.com/", "urlscheme"}, {"http:/site.com/", "urlscheme"},
      {"http://", "urlnohost"},           {"https:///a.htm", "urlnohost"},
      {"http://:80/", "urlnohost"},       {"http://my site.com/", "urlnohost"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlProblem(c.url), c.problem) << c.url;
}

TEST(Naming, OnlyABareHostNameGetsHttpInFront) {
  const struct {
    const char *typed, *result;
  } cases[] = {
      {"site.com", "http://site.com"},
      {"www.site.com/a/b.htm?x=1", "http://www.site.com/a/b.htm?x=1"},
      {"my-shop.example", "http://my-shop.example"},
      {"https://site.com/", "https://site.com/"},
      {"ftp://site.com/", "ftp://site.com/"},
      {"localhost", "localhost"},  // no dot: not taken for a host name
      {"site..com", "site..com"},
      {".site.com", ".site.com"},
      {"site.com.", "site.com."},
      {"my site.com", "my site.com"},
      {"site.com:8080/", "site.com:8080/"},
      {"mailto:a@site.com", "mailto:a@site.com"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithDefaultScheme(c.typed), c.result) << c.typed;
    if (std::string(c.result).starts_with("http://")) {
      EXPECT_EQ(UrlProblem(WithDefaultScheme(c.typed)), "") << c.typed;
    }
  }
}

}  // namespace
}  // namespace qs
