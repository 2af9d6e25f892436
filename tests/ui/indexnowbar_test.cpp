// The IndexNow key actions in the window: the project editor's (Generate for the domain,
// Save key file, Check, and the password field's message) and the new-domain wizard's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "indexnow/changeledger.h"
#include "indexnow/indexnowkey.h"
#include "support/scriptserver.h"
#include "ui/desktopfixture.h"
#include "ui/indexnowbar.h"
#include "ui/projectspage.h"
#include "ui/wizardforms.h"

namespace qs {
namespace {

using test::Close;
using test::ScriptServer;
using test::Write;

class IndexNowBarTest : public test::DesktopTest {
 protected:
  // site.com, its three projects at `host`; /b.htm has a password of its own.
  void WriteSite(const std::string& host) {
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.com\r\n");
    dir.Write("data/domains/site.com.zro",
              "[Session]\r\nCount=3\r\n[List]\r\n/a.htm\r\n/b.htm\r\nIndex\r\n");
    for (const char* key : {"_a.htm", "_b.htm", "Index"})
      dir.Write(std::string("data/domains/projects/site.com/") + key + ".zro",
                std::string("[") + key + "]\r\nurl=http://" + host + "/\r\n" +
                    (std::string(key) == "_b.htm" ? "password=mine-own-key\r\n" : ""));
  }
  std::string Password(const std::string& key) {
    const std::string text = dir.Read("data/domains/projects/site.com/" + key + ".zro");
    const size_t at = text.find("password=");
    return at == std::string::npos ? "" : text.substr(at + 9, text.find("\r\n", at) - at - 9);
  }
};

TEST_F(IndexNowBarTest, TheEditorMakesSavesAndChecksTheDomainsKey) {
  ScriptServer site;
  site.StartFirstAtOnce(1);
  const std::string host = "127.0.0.1:" + std::to_string(site.Port());
  WriteSite(host);
  Open();
  form->ChooseTab(TPage::Projects);
  TProjectsPage& page = *form->ProjectsPage();
  TIndexNowBar& bar = *page.IndexNow();
  // The shipped engine table sends keys, and /a.htm has none yet.
  ASSERT_EQ(page.TextField("url")->text().toStdString(), "http://" + host + "/");
  EXPECT_FALSE(page.PasswordProblem()->isHidden());
  EXPECT_EQ(page.PasswordProblem()->text().toStdString(), Text("indexnownokey"));

  // Generate asks, then every project without a password gets the key.
  answers.Answer(mrNo);
  bar.GenerateButton()->click();
  EXPECT_EQ(Password("_a.htm"), "");
  answers.Answer(mrYes);
  bar.GenerateButton()->click();
  ASSERT_EQ(answers.Calls().size(), 2u);
  EXPECT_EQ(answers.Calls()[1].text, Text("indexnowgenerateask") + "\n/a.htm\nIndex");
  const std::string key = Password("_a.htm");
  ASSERT_EQ(IndexNowKeyProblem(key, form->Summit().state.languageTable), "");
  EXPECT_EQ(Password("Index"), key);
  EXPECT_EQ(Password("_b.htm"), "mine-own-key");
  EXPECT_EQ(page.TextField("password")->text().toStdString(), key);
  EXPECT_TRUE(page.PasswordProblem()->isHidden());

  // Save key file proposes <key>.txt and writes the key alone.
  QString proposed;
  bar.pickSavePath = [&](const QString& name) {
    proposed = name;
    return QString::fromStdString(dir.Path("upload/" + name.toStdString()));
  };
  std::filesystem::create_directories(dir.Path("upload"));
  bar.SaveButton()->click();
  EXPECT_EQ(proposed.toStdString(), key + ".txt");
  EXPECT_EQ(dir.Read("upload/" + key + ".txt"), key);
  EXPECT_EQ(bar.Status()->text().toStdString(),
            Text("indexnowsaved") + " " + dir.Path("upload/" + key + ".txt"));

  // Check: the site has no TLS and serves the file over plain http.
  site.SetScripts({{Close()}, {Write("HTTP/1.0 200 OK\r\n\r\n" + key), Close()}});
  bool checked = false;
  bar.OnChecked = [&](const TKeyFileCheck&) { checked = true; };
  // Checked from the keyboard: the focus leaves the button while it is disabled, and comes back.
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  bar.CheckButton()->setFocus();
  QTest::keyClick(bar.CheckButton(), Qt::Key_Space);
  EXPECT_FALSE(bar.CheckButton()->isEnabled());  // one check at a time
  EXPECT_FALSE(bar.CheckButton()->hasFocus());
  QDeadlineTimer deadline(10000);
  while (!checked && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  ASSERT_TRUE(checked);
  EXPECT_TRUE(bar.CheckButton()->isEnabled());
  EXPECT_TRUE(bar.CheckButton()->hasFocus());
  EXPECT_EQ(bar.Status()->text().toStdString(),
            Text("indexnowfound") + " http://" + host + "/" + key + ".txt");

  // A key the engines would refuse is named under the field as it is typed.
  QLineEdit* password = page.TextField("password");
  password->selectAll();
  QTest::keyClicks(password, QStringLiteral("abc"));
  EXPECT_EQ(page.PasswordProblem()->text().toStdString(), Text("indexnowkeylength") + " 3");
  EXPECT_EQ(Password("_a.htm"), "abc");
  // ... and Check says so instead of asking the site.
  const int connections = site.Connections();
  bar.CheckButton()->click();
  EXPECT_EQ(bar.Status()->text().toStdString(), Text("indexnowkeylength") + " 3");
  EXPECT_EQ(site.Connections(), connections);
}

TEST_F(IndexNowBarTest, TheNewDomainWizardPutsANewKeyIntoItsPasswordField) {
  Open();
  form->Command("actNewDomain")->trigger();
  TNewDomain& wizard = *form->NewDomainForm();
  ASSERT_NE(wizard.IndexNow(), nullptr);
  QLineEdit* password = wizard.Field("password");
  QTest::keyClicks(password, QStringLiteral("typed"));
  wizard.IndexNow()->GenerateButton()->click();
  const std::string key = password->text().toStdString();
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(IndexNowKeyProblem(key, form->Summit().state.languageTable), "");
  EXPECT_TRUE(answers.Calls().empty());  // nothing is stored before Add: nothing to ask
  password->undo();
  EXPECT_EQ(password->text(), QStringLiteral("typed"));
  // Without a URL there is no site to check.
  wizard.IndexNow()->GenerateButton()->click();
  wizard.IndexNow()->CheckButton()->click();
  EXPECT_EQ(wizard.IndexNow()->Status()->text().toStdString(), Text("indexnownosite"));
}

// The key's row tells the last answer an IndexNow endpoint gave for the project's address,
// with its hint; a project never sent shows nothing.
TEST_F(IndexNowBarTest, TheEditorShowsTheProjectsLastIndexNowAnswer) {
  WriteSite("site.com");
  TLedgerEntry e;
  e.url = "http://site.com/";
  e.state = TLedgerState::Refused;
  e.endpoint = "https://api.indexnow.org/indexnow";
  e.answer = 403;
  e.attempts = 1;
  TChangeLedger::Store(dir.Path("data/domains/projects/site.com/indexnow.ldg"), {e});
  Open();
  form->ChooseTab(TPage::Projects);
  TIndexNowBar& bar = *form->ProjectsPage()->IndexNow();
  EXPECT_FALSE(bar.Status()->isHidden());
  EXPECT_EQ(bar.Status()->text().toStdString(), Text("indexnowlastanswer") +
                                                    " 403, https://api.indexnow.org/indexnow (" +
                                                    Text("indexnowhint403") + ")");

  e.state = TLedgerState::New;
  e.answer = 0;  // found, never sent
  TChangeLedger::Store(dir.Path("data/domains/projects/site.com/indexnow.ldg"), {e});
  Open();
  form->ChooseTab(TPage::Projects);
  EXPECT_TRUE(form->ProjectsPage()->IndexNow()->Status()->isHidden());
}

}  // namespace
}  // namespace qs
