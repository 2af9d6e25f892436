// The window's data commands: Export and Import from CSV under Projects > Domains, Back Up
// and Restore under Options, with the file dialogs answered by the test.
#include <QAction>
#include <QListWidget>
#include <filesystem>
#include <sstream>

#include "cli/commandline.h"
#include "ui/desktopfixture.h"

namespace qs::test {
namespace {

class DataMenusTest : public DesktopTest {
 protected:
  void AddDomain() {
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine({"--home", dir.Root(), "new-domain", "--url", "http://art.example/",
                              "--category", "Arts", "--first", "Ada", "--last", "King", "--email",
                              "a@x.org", "--alt-email", "b@x.org"},
                             "/nonexistent", "", {in, out, err}),
              kExitOk)
        << err.str();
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
