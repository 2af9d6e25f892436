// The window's data commands: Export and Import from CSV under Projects > Domains, Back Up
// and Restore under Options, with the file dialogs answered by the test.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <filesystem>
#include <sstream>

#include "cli/commandline.h"
#include "ui/desktopfixture.h"

namespace qs::test {
namespace {

class DataMenusTest : public DesktopTest {
 protected:
  void AddDomain(const std::string& url = "http://art.example/") {
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine({"--home", dir.Root(), "new-domain", "--url", url, "--category",
                              "Arts", "--first", "Ada", "--last", "King", "--email", "a@x.org",
                              "--alt-email", "b@x.org"},
                             "/nonexistent", "", {in, out, err}),
              kExitOk)
        << err.str();
  }
  // What the command line's `indexnow schedule DOMAIN [on|off]` answers ("on" or "off").
  std::string IndexNowSchedule(const std::string& domain, const std::string& set = "") {
    std::vector<std::string> args{"--home", dir.Root(), "indexnow", "schedule", domain};
    if (!set.empty()) args.push_back(set);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(args, "/nonexistent", "", {in, out, err}), kExitOk) << err.str();
    const std::string said = out.str();
    return said.ends_with(": on\n") ? "on" : said.ends_with(": off\n") ? "off" : said;
  }
  void SelectDomain(const char* name) {
    const auto found = form->DomainList()->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    form->DomainList()->setCurrentItem(found.front());
  }
  void TearDown() override { std::filesystem::remove_all(dir.Root() + ".before-restore"); }
  // The path the next file dialog answers with.
  void Answer(const std::string& path) {
    form->pickOpenFile = form->pickSaveFile = [path](const QString&, const QString&) {
      return QString::fromStdString(path);
    };
  }
  std::vector<std::string> ListedProjects() const {
    std::vector<std::string> names;
    for (int i = 0; i < form->ProjectList()->count(); ++i)
      names.push_back(form->ProjectList()->item(i)->text().toStdString());
    return names;
  }

  TempFolder files;
};

TEST_F(DataMenusTest, ExportAndImportFromTheDomainsMenu) {
  AddDomain();
  Open();
  Answer(files.Path("art.csv"));
  form->Command("actExportDomain")->trigger();
  const std::string csv = files.Read("art.csv");
  EXPECT_TRUE(csv.starts_with("url,title,description,")) << csv;
  EXPECT_NE(csv.find("\r\nhttp://art.example/,"), std::string::npos) << csv;

  files.Write("bad.csv", "url,title\r\nhttp://art.example/new.htm,New\r\nhttp://elsewhere/,X\r\n");
  Answer(files.Path("bad.csv"));
  form->Command("actImportDomainCsv")->trigger();
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("line 3:"), std::string::npos) << Messages().back();
  EXPECT_EQ(ListedProjects(), std::vector<std::string>{"Index"});

  files.Write("good.csv", "url,title\r\nhttp://art.example/new.htm,New\r\n");
  Answer(files.Path("good.csv"));
  form->Command("actImportDomainCsv")->trigger();
  EXPECT_EQ(Messages().back(), Text("importcsvdone") + " 1");
  EXPECT_EQ(ListedProjects(), (std::vector<std::string>{"/new.htm", "Index"}));
}

// The Domains menu's switch for sending changed pages to IndexNow with each scheduled run is
// the current domain's, and the same setting the command line shows and sets.
TEST_F(DataMenusTest, TheIndexNowScheduleSwitchFollowsTheCurrentDomain) {
  AddDomain("http://art.example/");
  AddDomain("http://bee.example/");
  Open();
  QAction* entry = form->Command("actIndexNowSchedule");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isCheckable());
  EXPECT_EQ(entry->text().remove(QLatin1Char('&')).toStdString(), Text("indexnowschedmenu"));
  SelectDomain("art.example");
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_FALSE(entry->isChecked());

  entry->trigger();
  EXPECT_TRUE(entry->isChecked());
  EXPECT_EQ(IndexNowSchedule("art.example"), "on");
  EXPECT_EQ(IndexNowSchedule("bee.example"), "off");

  SelectDomain("bee.example");
  EXPECT_FALSE(entry->isChecked());
  // Set on the command line meanwhile: the menu shows it when it opens.
  EXPECT_EQ(IndexNowSchedule("bee.example", "on"), "on");
  auto* domains = form->findChild<QMenu*>(QStringLiteral("MenuDomains"));
  ASSERT_NE(domains, nullptr);
  emit domains->aboutToShow();
  EXPECT_TRUE(entry->isChecked());
  entry->trigger();
  EXPECT_FALSE(entry->isChecked());
  EXPECT_EQ(IndexNowSchedule("bee.example"), "off");
  EXPECT_EQ(IndexNowSchedule("art.example"), "on");

  SelectDomain("art.example");
  EXPECT_TRUE(entry->isChecked());
}

TEST_F(DataMenusTest, BackUpAndRestoreFromTheOptionsMenu) {
  AddDomain();
  Open();
  Answer(files.Path("folder.tar.gz"));
  form->Command("actBackUp")->trigger();
  ASSERT_EQ(Messages().back(), Text("backupdone") + " " + files.Path("folder.tar.gz"));

  form->Editor().DeleteSelectedDomain(false);
  ASSERT_FALSE(dir.Read("data/domains/domains.zro").find("art.example") != std::string::npos);
  answers.Answer(mrNo);  // the question first: No leaves everything
  form->Command("actRestore")->trigger();
  EXPECT_FALSE(std::filesystem::exists(dir.Root() + ".before-restore"));

  answers.Answer(mrYes);
  form->Command("actRestore")->trigger();
  EXPECT_EQ(Messages().back(), Text("restoredone"));
  EXPECT_NE(dir.Read("data/domains/domains.zro").find("art.example"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Root() + ".before-restore"));
}

}  // namespace
}  // namespace qs::test
