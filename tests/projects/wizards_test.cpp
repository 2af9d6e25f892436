// The wizards: validation order and messages, the ways of adding, the created project file,
// the spider options and the import hand-off.
#include "projects/wizards.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/errors.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

TContactData Complete() {
  TContactData c;
  c.category = "Business";
  c.firstName = "Ada";
  c.lastName = "Lovelace";
  c.email = "ada@example.com";
  c.altEmail = "alt@example.com";
  c.company = "Engines Ltd";
  c.zip = "12345";
  return c;
}

struct Import : IImportHandOff {
  void StartImport(std::string_view mode, const std::string& url, const TNewProjectRecord& record,
                   const TSpiderOptions& options) override {
    calls.push_back({std::string(mode), url, record.domain, options.maxPages});
  }
  struct Call {
    std::string mode, url, domain, maxPages;
  };
  std::vector<Call> calls;
};

class WizardTest : public ::testing::Test {
 protected:
  WizardTest() { state.folder = dir.AppFolder(); }
  test::TempFolder dir;
  TAppState state;
  TScriptedAnswerer answers;
  TProjectEditor editor{state, answers};
  TWizardHandOff handOff;
  Import import;
};

TEST_F(WizardTest, NewDomainValidationShowsOnlyTheFirstFailure) {
  TNewDomainWizard w(state, handOff, editor, answers);
  w.Open();
  struct Case {
    std::string url;
    std::function<void(TContactData&)> blank;
    const char* message;
  } cases[] = {
      {"", [](TContactData& c) { c = {}; }, "You forgot to enter a URL."},
      {"http://a.com/", [](TContactData& c) { c = {}; }, "You forgot to enter a Category."},
      {"http://a.com/",
       [](TContactData& c) {
         c.category.clear();
         c.email.clear();
       },
       "You forgot to enter a Category."},
      {"http://a.com/",
       [](TContactData& c) {
         c.firstName.clear();
         c.lastName.clear();
       },
       "You forgot to enter your first name."},
      {"http://a.com/", [](TContactData& c) { c.lastName.clear(); },
       "You forgot to enter your last name."},
      {"http://a.com/",
       [](TContactData& c) {
         c.email.clear();
         c.altEmail.clear();
       },
       "You forgot to enter your email address."},
      {"http://a.com/", [](TContactData& c) { c.altEmail.clear(); },
       "You forgot to enter your alternate email address."},
  };
  for (const auto& c : cases) {
    TContactData contact = Complete();
    c.blank(contact);
    w.SetUrl(c.url);
    w.SetContact(contact);
    const size_t before = answers.Calls().size();
    EXPECT_FALSE(w.LeaveStep1()) << c.message;
    ASSERT_EQ(answers.Calls().size(), before + 1);
    EXPECT_EQ(answers.Calls().back().text, c.message);
    EXPECT_EQ(answers.Calls().back().type, TMsgDlgType::Error);
    EXPECT_EQ(w.Step(), 1);
  }
  w.SetUrl("http://a.com/");
  w.SetContact(Complete());
  EXPECT_TRUE(w.LeaveStep1());
  EXPECT_EQ(w.Step(), 2);
}

TEST_F(WizardTest, JustAddCreatesTheDomainAndItsFirstProjectWithExactlyTheseKeys) {
  TNewDomainWizard w(state, handOff, editor, answers);
  w.Open();
  w.SetUrl("http://www.site.com/dir/page.html?id=3");
  w.SetContact(Complete());
  ASSERT_TRUE(w.LeaveStep1());
  EXPECT_FALSE(w.SpiderOptionsEnabled());
  ASSERT_TRUE(w.Add());
  EXPECT_EQ(editor.Domains(), std::vector<std::string>{"site.com"});
  EXPECT_EQ(editor.Projects(), std::vector<std::string>{"/dir/page.html"});
  EXPECT_EQ(editor.CurrentProjectKey(), "_dir_page.html");
  EXPECT_EQ(
      dir.Read("data/domains/projects/site.com/_dir_page.html.zro"),
      "[_dir_page.html]\r\nurl=http://www.site.com/dir/page.html?id=3\r\ntitle=\r\n"
      "email=ada@example.com\r\nalt_email=alt@example.com\r\ndescription=\r\n"
      "catagory=Business\r\nname=Ada\r\nlast=Lovelace\r\ncompany=Engines Ltd\r\naddress1=\r\n"
      "address2=\r\ncountry=\r\ncity=\r\nstate=\r\nphone=\r\nfax=\r\nzip=12345\r\nkey1=\r\n"
      "password=\r\nsubmitcustom=0\r\nsubmitengines=-1\r\nsubmitffa=-1\r\nsubmitnetworks=-1\r\n"
      "genreport=-1\r\n\r\n");
  EXPECT_EQ(dir.Read("data/domains/domains.zro"),
            "[Domains]\r\nCount=1\r\n\r\n[List]\r\nsite.com\r\n\r\n");
  EXPECT_EQ(dir.Read("data/domains/site.com.zro"),
            "[Session]\r\nCount=1\r\n\r\n[List]\r\n/dir/page.html\r\n\r\n");

  // The same site with or without www is a duplicate; a longer name ending the same is not.
  TNewDomainWizard again(state, handOff, editor, answers);
  again.Open();
  again.SetContact(Complete());
  again.SetUrl("http://site.com/other");
  EXPECT_FALSE(again.LeaveStep1());
  EXPECT_EQ(answers.Calls().back().text,
            "This domain is already in your domains list use \"New Project\" to add another url to "
            "this domain.");
  again.SetUrl("http://mysite.com/");
  EXPECT_TRUE(again.LeaveStep1());
}

TEST_F(WizardTest, ImportingChoicesCheckTheConnectionAndHandOver) {
  TNewDomainWizard w(state, handOff, editor, answers);
  w.importMonitor = &import;
  bool connected = false;
  w.IsConnected = [&] { return connected; };
  w.Open();
  EXPECT_EQ(handOff.spiderOptions.extensions, "All");
  EXPECT_EQ(handOff.spiderOptions.levelsDeep, "2");
  EXPECT_EQ(handOff.spiderOptions.maxPages, "1");
  w.SetUrl("http://shop.example/");
  w.SetContact(Complete());
  ASSERT_TRUE(w.LeaveStep1());
  w.SetChoice(TAddChoice::AddImportAuto);
  EXPECT_TRUE(w.SpiderOptionsEnabled());
  w.SpiderOptions().maxPages = "50";
  EXPECT_FALSE(w.Add());
  EXPECT_EQ(answers.Calls().back().text, "No internet connection was detected.");
  EXPECT_TRUE(editor.Domains().empty());  // nothing created
  EXPECT_TRUE(import.calls.empty());

  connected = true;
  EXPECT_TRUE(w.Add());
  EXPECT_EQ(editor.Domains(), std::vector<std::string>{"shop.example"});
  EXPECT_TRUE(editor.Projects().empty());  // the import adds the projects
  ASSERT_EQ(import.calls.size(), 1u);
  EXPECT_EQ(import.calls[0].mode, "addspidered");
  EXPECT_EQ(import.calls[0].url, "http://shop.example/");
  EXPECT_EQ(import.calls[0].maxPages, "50");

  struct Case {
    TAddChoice choice;
    const char* mode;
  } cases[] = {{TAddChoice::JustAddImport, "addspidered"},
               {TAddChoice::AddImportManual, "justspider"}};
  for (const auto& c : cases) {
    TNewDomainWizard next(state, handOff, editor, answers);
    next.importMonitor = &import;
    next.Open();
    EXPECT_EQ(handOff.spiderOptions.maxPages, "1");  // every opening resets the options
    next.SetUrl("http://site" + std::to_string(import.calls.size()) + ".example/");
    next.SetContact(Complete());
    ASSERT_TRUE(next.LeaveStep1());
    next.SetChoice(c.choice);
    EXPECT_EQ(next.SpiderOptionsEnabled(), c.choice == TAddChoice::AddImportManual);
    ASSERT_TRUE(next.Add());
    EXPECT_EQ(import.calls.back().mode, c.mode);
  }
}

TEST_F(WizardTest, JustAddStartsWithAnEmptyTitleAfterAnImport) {
  handOff.newProject.title = "Imported title";
  handOff.newProject.keywords = "a,b";
  TNewDomainWizard w(state, handOff, editor, answers);
  w.Open();
  w.SetUrl("http://fresh.example/");
  w.SetContact(Complete());
  ASSERT_TRUE(w.LeaveStep1());
  ASSERT_TRUE(w.Add());
  EXPECT_EQ(editor.Text("title"), "");
  EXPECT_EQ(editor.Text("key1"), "");
}

TEST_F(WizardTest, NewProjectOfAnHttpsSiteStartsAtItsHttpsRoot) {
  TNewDomainWizard first(state, handOff, editor, answers);
  first.Open();
  first.SetUrl("https://secure.example/shop/index.htm");
  first.SetContact(Complete());
  ASSERT_TRUE(first.LeaveStep1());
  ASSERT_TRUE(first.Add());
  TNewProjectWizard w(state, handOff, editor, answers);
  w.Open();
  EXPECT_EQ(w.Url(), "https://secure.example/");
}

TEST_F(WizardTest, NewProjectPrefillsAndRefusesOtherSitesAndDuplicates) {
  TNewDomainWizard first(state, handOff, editor, answers);
  first.Open();
  first.SetUrl("http://www.site.com/index.htm");
  first.SetContact(Complete());
  ASSERT_TRUE(first.LeaveStep1());
  ASSERT_TRUE(first.Add());

  TNewProjectWizard w(state, handOff, editor, answers);
  w.Open();
  EXPECT_EQ(w.Url(), "http://www.site.com/");
  EXPECT_EQ(w.Contact(), Complete());
  struct Case {
    const char* url;
    const char* message;  // empty: accepted
  } cases[] = {
      {"", "You forgot to enter a URL."},
      {"http://site.com/index.htm?x=1",
       "This project is already in your Projects list. Please use a different url to make a new "
       "project."},
      {"http://other.com/a.htm",
       "You can not add a different domain to this project group. Select \"New Domain' to add this "
       "url."},
      {"http://www.site.com/", ""},
  };
  for (const auto& c : cases) {
    w.SetUrl(c.url);
    EXPECT_EQ(w.LeaveStep1(), std::string(c.message).empty()) << c.url;
    if (*c.message) {
      EXPECT_EQ(answers.Calls().back().text, c.message);
    }
  }
  ASSERT_TRUE(w.Add());
  EXPECT_EQ(editor.Projects(), (std::vector<std::string>{"/index.htm", "Index"}));
  EXPECT_EQ(editor.CurrentProjectKey(), "Index");
  EXPECT_EQ(editor.Text("name"), "Ada");
}

TEST_F(WizardTest, FieldLimitsAndNamesThatCannotBeFiles) {
  TNewDomainWizard w(state, handOff, editor, answers);
  w.Open();
  // A field longer than its line holds is refused, named with its limit, never cut.
  const struct {
    std::string url;
    std::string TContactData::*member;
    size_t length;
    const char* message;
  } cases[] = {
      {"http://a.com/" + std::string(239, 'p'), nullptr, 0,
       "URL is too long to be stored. The most it holds (characters outside A-Z count two or "
       "more): 251"},
      {"http://a.com/", &TContactData::firstName, 251, "First Name is too long"},
      {"http://a.com/", &TContactData::company, 248, "Company is too long"},
      {"http://a.com/", &TContactData::altEmail, 246, "Alternate Email is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TContactData contact = Complete();
    if (c.member) contact.*c.member = std::string(c.length, 'x');
    w.SetUrl(c.url);
    w.SetContact(contact);
    EXPECT_EQ(w.Url(), c.url);
    EXPECT_EQ(w.Contact(), contact);
    EXPECT_FALSE(w.LeaveStep1());
    ASSERT_FALSE(answers.Calls().empty());
    EXPECT_EQ(answers.Calls().back().text.find(c.message), 0u) << answers.Calls().back().text;
    // One byte less fits.
    if (c.member) (contact.*c.member).pop_back();
    w.SetUrl(c.member ? c.url : c.url.substr(0, c.url.size() - 1));
    w.SetContact(contact);
    EXPECT_TRUE(w.LeaveStep1()) << answers.Calls().back().text;
  }
  EXPECT_FALSE(dir.Exists("data"));

  w.SetContact(Complete());
  w.SetUrl("http://../x");
  ASSERT_TRUE(w.LeaveStep1());
  EXPECT_FALSE(w.Add());
  EXPECT_NE(answers.Calls().back().text.find("cannot be used as a file name"), std::string::npos);
  EXPECT_FALSE(dir.Exists("data"));
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// A URL without http:// or https:// and a host is refused in the wizards' message style; a
// bare host name gets http:// and goes on.
TEST_F(WizardTest, AUrlThatCannotBeSubmittedIsRefusedAndABareHostGetsHttp) {
  const struct {
    const char *typed, *message, *url;
  } cases[] = {
      {"ftp://site.com/", "The URL must start with http:// or https://.", nullptr},
      {"site", "The URL must start with http:// or https://.", nullptr},
      {"http:///page.htm", "The URL names no host.", nullptr},
      {"site.com", nullptr, "http://site.com"},
      {"www.site.com/a.htm", nullptr, "http://www.site.com/a.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TNewDomainWizard w(state, handOff, editor, answers);
    w.Open();
    w.SetUrl(c.typed);
    w.SetContact(Complete());
    const size_t before = answers.Calls().size();
    EXPECT_EQ(w.LeaveStep1(), c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(answers.Calls().size(), before + 1);
      EXPECT_EQ(answers.Calls().back().text, c.message);
      EXPECT_EQ(answers.Calls().back().type, TMsgDlgType::Error);
    } else {
      EXPECT_EQ(w.Url(), c.url);
    }
  }
  TNewDomainWizard w(state, handOff, editor, answers);
  w.Open();
  w.SetUrl("www.site.com/a.htm");
  w.SetContact(Complete());
  ASSERT_TRUE(w.LeaveStep1());
  ASSERT_TRUE(w.Add());
  EXPECT_EQ(editor.Text("url"), "http://www.site.com/a.htm");

  TNewProjectWizard p(state, handOff, editor, answers);
  p.Open();
  p.SetUrl("mailto:ada@site.com");
  EXPECT_FALSE(p.LeaveStep1());
  EXPECT_EQ(answers.Calls().back().text, "The URL must start with http:// or https://.");
  p.SetUrl("site.com/b.htm");
  ASSERT_TRUE(p.LeaveStep1());
  ASSERT_TRUE(p.Add());
  EXPECT_EQ(editor.Text("url"), "http://site.com/b.htm");
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

constexpr char kDuplicateDomain[] =
    "This domain is already in your domains list use \"New Project\" to add another url to this "
    "domain.";

// Another spelling of a listed host is refused as that domain; an IPv6 literal cannot be a
// domain and says so.
TEST_F(WizardTest, EverySpellingOfAListedHostIsThatDomain) {
  TNewDomainWizard w(state, handOff, editor, answers);
  w.Open();
  w.SetContact(Complete());
  for (const char* url : {"http://example.com/",
                          "http://B\xC3\x9C"
                          "CHER.example/"}) {
    w.SetUrl(url);
    ASSERT_TRUE(w.LeaveStep1()) << url;
    ASSERT_TRUE(w.Add()) << url;
  }
  EXPECT_EQ(editor.Domains(), (std::vector<std::string>{"b\xC3\xBC"
                                                        "cher.example",
                                                        "example.com"}));
  const struct {
    const char* url;
    const char* message;
  } cases[] = {
      {"http://Example.COM/", kDuplicateDomain},
      {"http://EXAMPLE.com/other.htm", kDuplicateDomain},
      {"https://www.Example.com", kDuplicateDomain},
      {"http://b\xC3\xBC"
       "cher.example/",
       kDuplicateDomain},
      {"http://xn--bcher-kva.example/", kDuplicateDomain},
      {"http://[::1]:8080/",
       "A site named by its IPv6 address cannot be added as a domain. Please use the site's host "
       "name in the URL."},
  };
  for (const auto& c : cases) {
    w.SetUrl(c.url);
    EXPECT_FALSE(w.LeaveStep1()) << c.url;
    EXPECT_EQ(answers.Calls().back().text, c.message) << c.url;
  }
  EXPECT_EQ(editor.Domains().size(), 2u);
  EXPECT_EQ(dir.Read("data/domains/domains.zro"),
            "[Domains]\r\nCount=2\r\n\r\n[List]\r\nb\xC3\xBC"
            "cher.example\r\nexample.com\r\n\r\n");

  // Another process added the host in another spelling after this list was read: the
  // creation, under the list's lock, finds it.
  dir.Write("data/domains/domains.zro",
            "[Domains]\r\nCount=3\r\n\r\n[List]\r\nb\xC3\xBC"
            "cher.example\r\nexample.com\r\n"
            "Other.ORG\r\n\r\n");
  TNewProjectRecord record;
  record.domain = "other.org";
  EXPECT_THROW(
      {
        try {
          editor.CreateDomain(record);
        } catch (const NameError& e) {
          EXPECT_EQ(std::string(e.what()), std::string(kDuplicateDomain) + " (Other.ORG)");
          throw;
        }
      },
      NameError);
  EXPECT_NE(dir.Read("data/domains/domains.zro").find("Other.ORG\r\n\r\n"), std::string::npos);
  EXPECT_FALSE(dir.Exists("data/domains/projects/other.org/Index.zro"));
}

// Folders made for several spellings of one host before hosts had one form: each is read as
// it is, a warning names them, and a new page of the host goes to the domain it is added to.
TEST_F(WizardTest, FoldersOfOlderSpellingsOfAHostKeepWorking) {
  dir.Write("data/domains/domains.zro", "[List]\r\nExample.COM\r\nexample.com\r\nother.org\r\n");
  dir.Write("data/domains/Example.COM.zro", "[List]\r\nIndex\r\n");
  dir.Write("data/domains/example.com.zro", "[List]\r\n/a.htm\r\n");
  dir.Write("data/domains/projects/Example.COM/Index.zro", "[Index]\r\ntitle=Upper\r\n");
  dir.Write("data/domains/projects/example.com/_a.htm.zro", "[_a.htm]\r\ntitle=Lower\r\n");
  editor.LoadDomains();
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Calls().back().type, TMsgDlgType::Warning);
  EXPECT_NE(answers.Calls().back().text.find("\nExample.COM, example.com"), std::string::npos)
      << answers.Calls().back().text;
  EXPECT_EQ(answers.Calls().back().text.find("other.org"), std::string::npos);
  EXPECT_EQ(editor.Domains(),
            (std::vector<std::string>{"Example.COM", "example.com", "other.org"}));
  editor.SelectDomain(1);
  EXPECT_EQ(editor.Projects(), std::vector<std::string>{"/a.htm"});
  EXPECT_EQ(editor.Text("title"), "Lower");
  editor.SelectDomain(0);
  EXPECT_EQ(editor.Projects(), std::vector<std::string>{"Index"});
  EXPECT_EQ(editor.Text("title"), "Upper");

  TNewProjectWizard w(state, handOff, editor, answers);
  w.Open();
  w.SetContact(Complete());
  w.SetUrl("http://EXAMPLE.com/new.htm");
  ASSERT_TRUE(w.LeaveStep1()) << answers.Calls().back().text;
  ASSERT_TRUE(w.Add());
  EXPECT_EQ(editor.CurrentDomain(), "Example.COM");
  EXPECT_EQ(editor.Projects(), (std::vector<std::string>{"/new.htm", "Index"}));
  EXPECT_TRUE(dir.Exists("data/domains/projects/Example.COM/_new.htm.zro"));
  EXPECT_FALSE(dir.Exists("data/domains/projects/example.com/_new.htm.zro"));

  TNewDomainWizard d(state, handOff, editor, answers);
  d.Open();
  d.SetContact(Complete());
  d.SetUrl("http://www.example.com/");
  EXPECT_FALSE(d.LeaveStep1());
  EXPECT_EQ(answers.Calls().back().text, kDuplicateDomain);
}

}  // namespace
}  // namespace qs
