// Sitemaps in the window: the wizards' "Import from the site's sitemap", the import monitor's
// button of that name, and Projects > Domains > Write Sitemap...
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "support/scriptserver.h"
#include "ui/desktopfixture.h"
#include "ui/importform.h"
#include "ui/wizardforms.h"

namespace qs::test {
namespace {

std::string Answer(const std::string& status, const std::string& body) {
  return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         body;
}
std::string Page(const std::string& title) {
  return Answer("200 OK", "<html><head><title>" + title +
                              "</title></head><body><a href=\"/linked.htm\">x</a></body></html>");
}
std::string UrlSet(const std::vector<std::string>& locs) {
  std::string xml = "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
  for (const std::string& loc : locs) xml += "<url><loc>" + loc + "</loc></url>";
  return xml + "</urlset>";
}
std::string RequestPath(const std::string& request) {
  const size_t from = request.find(' ') + 1;
  return request.substr(from, request.find(' ', from) - from);
}

class SitemapWindowTest : public DesktopTest {
 protected:
  // Fills in the new-domain wizard for the site and goes to its second step.
  TNewDomain& NewDomainWizard(const std::string& url) {
    form->Command("actNewDomain")->trigger();
    TNewDomain& wizard = *form->NewDomainForm();
    QTest::keyClicks(wizard.Field("urllist"), QString::fromStdString(url));
    wizard.Category()->setEditText(QStringLiteral("Computers"));
    for (const char* f : {"name", "LastN", "email", "alt_email"})
      QTest::keyClicks(wizard.Field(f), QStringLiteral("x"));
    EXPECT_TRUE(wizard.GoToStep2());
    return wizard;
  }
};

TEST_F(SitemapWindowTest, TheWizardImportsTheSitemapsPagesInsteadOfFollowingLinks) {
  ScriptServer site;
  const std::string b = site.Base();
  site.SetScripts({{Write(Answer("404 Not Found", "none")), Close()},  // robots.txt
                   {Write(Answer("200 OK", UrlSet({b + "/a.htm", b + "/b.htm",
                                                   "http://elsewhere.example/c.htm"}))),
                    Close()},
                   {Write(Page("Page A")), Close()},
                   {Write(Page("Page B")), Close()}});
  Open();
  TNewDomain& wizard = NewDomainWizard(b + "/");
  wizard.Choice(TAddChoice::AddImportAuto)->click();
  QCheckBox* fromSitemap = wizard.findChild<QCheckBox*>(QStringLiteral("fromsitemap"));
  ASSERT_NE(fromSitemap, nullptr);
  EXPECT_EQ(fromSitemap->text().toStdString(), Text("smfromsitemap"));
  QLineEdit* maxPages = wizard.findChild<QLineEdit*>(QStringLiteral("maxpages"));
  ASSERT_TRUE(maxPages->isEnabled());
  fromSitemap->click();
  EXPECT_FALSE(maxPages->isEnabled());  // the sitemap is the list of pages
  EXPECT_FALSE(wizard.findChild<QComboBox*>(QStringLiteral("extentions"))->isEnabled());
  ASSERT_TRUE(wizard.AddClicked());

  QTRY_VERIFY_WITH_TIMEOUT(!form->Import().Running(), 10000);
  std::vector<std::string> paths;
  for (const std::string& request : site.Requests()) paths.push_back(RequestPath(request));
  EXPECT_EQ(paths, (std::vector<std::string>{"/robots.txt", "/sitemap.xml", "/a.htm", "/b.htm"}));
  QStringList projects;
  for (int i = 0; i < form->ProjectList()->count(); ++i)
    projects << form->ProjectList()->item(i)->text();
  // The start page is not in the sitemap, so it is not a project either.
  EXPECT_EQ(projects, (QStringList{QStringLiteral("/a.htm"), QStringLiteral("/b.htm")}));
}

TEST_F(SitemapWindowTest, TheImportMonitorsButtonImportsTheSiteAgainFromItsSitemap) {
  ScriptServer site;
  const std::string b = site.Base();
  // Each import reads robots.txt once: the first finds none, the second names the sitemap.
  site.SetScripts({{Write(Answer("404 Not Found", "")), Close()},
                   {Write(Page("Home")), Close()},
                   {Write(Answer("200 OK", "Sitemap: " + b + "/named.xml\n")), Close()},
                   {Write(Answer("200 OK", UrlSet({b + "/named.htm"}))), Close()},
                   {Write(Page("Named")), Close()}});
  Open();
  TNewDomain& wizard = NewDomainWizard(b + "/");
  wizard.Choice(TAddChoice::AddImportManual)->click();
  ASSERT_TRUE(wizard.AddClicked());
  TImportProjects& monitor = *form->ImportForm();
  QPushButton* button = monitor.findChild<QPushButton*>(QStringLiteral("FromSitemap"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text().toStdString(), Text("smfromsitemap"));
  QTRY_VERIFY_WITH_TIMEOUT(!form->Import().Running(), 10000);
  ASSERT_TRUE(button->isEnabled());
  button->click();
  EXPECT_FALSE(button->isEnabled());  // while the import runs
  QTRY_VERIFY_WITH_TIMEOUT(!form->Import().Running(), 10000);
  EXPECT_TRUE(button->isEnabled());
  ASSERT_EQ(monitor.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(monitor.Tree()->topLevelItem(0)->text(0).toStdString(), b + "/named.htm");
  ASSERT_EQ(site.Requests().size(), 5u);
  EXPECT_EQ(RequestPath(site.Requests()[0]), "/robots.txt");
  EXPECT_EQ(RequestPath(site.Requests()[2]), "/robots.txt");
  EXPECT_EQ(RequestPath(site.Requests()[3]), "/named.xml");
}

TEST_F(SitemapWindowTest, WriteSitemapWritesTheSelectedDomainsProjects) {
  QString suggested;
  const std::string out = dir.Path("out/map.xml");
  std::filesystem::create_directories(dir.Path("out"));
  std::string chosen = out;
  pickSitemapFile = [&](const QString&, const QString& path) {
    suggested = path;
    return QString::fromStdString(chosen);
  };
  Open();
  TNewDomain& wizard = NewDomainWizard("http://www.shop.example/");
  wizard.Choice(TAddChoice::JustAdd)->click();
  ASSERT_TRUE(wizard.AddClicked());
  ASSERT_EQ(form->Editor().CurrentDomain(), "shop.example");

  form->Command("actWriteSitemap")->trigger();
  EXPECT_EQ(suggested.toStdString(),
            dir.Root() + "/data/domains/projects/shop.example/sitemap.xml");
  EXPECT_NE(dir.Read("out/map.xml").find("<loc>http://www.shop.example/</loc>"), std::string::npos)
      << dir.Read("out/map.xml");
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), Text("smwritten") + " " + out);

  // Cancel writes nothing.
  chosen.clear();
  std::filesystem::remove(out);
  const size_t shown = Messages().size();
  form->Command("actWriteSitemap")->trigger();
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(Messages().size(), shown);
}

}  // namespace
}  // namespace qs::test
