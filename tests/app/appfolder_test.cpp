// The application folder: which folder is used, and how stored paths become full paths.
#include "base/appfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/langtable.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

class EnvScope {
 public:
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvScope() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(AppFolder, StoredPathsBecomeFullPaths) {
  TAppFolder folder("/srv/qs//");
  EXPECT_EQ(folder.Root(), "/srv/qs");
  EXPECT_EQ(folder.Path("\\data\\domains\\domains.zro"), "/srv/qs/data/domains/domains.zro");
  EXPECT_EQ(folder.Path("\\dfd.ini"), "/srv/qs/dfd.ini");
  EXPECT_EQ(folder.Path("/lang.ini"), "/srv/qs/lang.ini");
  EXPECT_EQ(TAppFolder("/srv/a/../b").Root(), "/srv/b");
}

TEST(AppFolder, HomeOptionThenEnvironmentThenTheExecutablesFolder) {
  test::TempFolder exe, env, home;
  {
    EnvScope scope("QUORVEX_HOME", env.Root().c_str());
    EXPECT_EQ(TAppFolder::Resolve(home.Root(), exe.Root(), "").Root(), home.Root());
    EXPECT_EQ(TAppFolder::Resolve("", exe.Root(), "").Root(), env.Root());
  }
  EnvScope none("QUORVEX_HOME", nullptr);
  EXPECT_EQ(TAppFolder::Resolve("", exe.Root(), "").Root(), exe.Root());
}

TEST(AppFolder, HowTheFolderWasChosenAndTheOptionsThatChooseItAgain) {
  test::TempFolder exe, env, home, data, installed;
  installed.Write("dfd.ini", "");
  EnvScope xdg("XDG_DATA_HOME", data.Root().c_str());
  struct Case {
    const char* what;
    std::string homeOption, envHome, installedData;
    std::string root;
    TFolderChoice choice;
    bool installedProgram;
  };
  const std::vector<Case> cases = {
      {"--home, portable", home.Root(), "", "", home.Root(), TFolderChoice::Named, false},
      {"--home, installed", home.Root(), "", installed.Root(), home.Root(), TFolderChoice::Named,
       true},
      {"QUORVEX_HOME", "", env.Root(), installed.Root(), env.Root(), TFolderChoice::Named, true},
      {"portable", "", "", "", exe.Root(), TFolderChoice::Executable, false},
      // Installed, the executable's folder is never the application folder, even when it can
      // be written (a user's own prefix, or root's /usr/bin).
      {"installed", "", "", installed.Root(), data.Root() + "/quorvex-summit",
       TFolderChoice::PerUser, true},
      {"installed data missing", "", "", exe.Root() + "/no-such-folder", exe.Root(),
       TFolderChoice::Executable, false},
  };
  for (const Case& c : cases) {
    EnvScope scope("QUORVEX_HOME", c.envHome.empty() ? nullptr : c.envHome.c_str());
    const TAppFolder folder = TAppFolder::Resolve(c.homeOption, exe.Root(), c.installedData);
    EXPECT_EQ(folder.Root(), c.root) << c.what;
    EXPECT_EQ(folder.Choice(), c.choice) << c.what;
    EXPECT_EQ(folder.InstalledProgram(), c.installedProgram) << c.what;
    // Only a named folder has to be named again; the others are found again by themselves.
    const std::vector<std::string> expected = c.choice == TFolderChoice::Named
                                                  ? std::vector<std::string>{"--home", c.root}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(folder.ReopenArguments(), expected) << c.what;
  }
  // A relative --home is named again by its absolute path.
  EnvScope none("QUORVEX_HOME", nullptr);
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(TAppFolder::Resolve("rel/dir", exe.Root(), "").ReopenArguments(),
            (std::vector<std::string>{"--home", cwd + "/rel/dir"}));
}

TEST(AppFolder, AnUnwritableExecutableFolderFallsBackToThePerUserFolder) {
  test::TempFolder data, installed;
  installed.Write("english.txt", "lang=english\n");
  installed.Write("data/datam.czc", "a,b,c\n");
  EnvScope none("QUORVEX_HOME", nullptr);
  EnvScope xdg("XDG_DATA_HOME", data.Root().c_str());
  // /proc cannot be written, not even by root.
  TAppFolder folder = TAppFolder::Resolve("", "/proc/self", installed.Root());
  EXPECT_EQ(folder.Root(), data.Root() + "/quorvex-summit");
  EXPECT_TRUE(data.Exists("quorvex-summit/english.txt"));
  EXPECT_TRUE(data.Exists("quorvex-summit/data/datam.czc"));
  // Filled once: what the program keeps there later is not overwritten.
  data.Write("quorvex-summit/english.txt", "lang=changed\n");
  TAppFolder::Resolve("", "/proc/self", installed.Root());
  EXPECT_EQ(data.Read("quorvex-summit/english.txt"), "lang=changed\n");
  // A shipped file that went missing (a folder half filled by an older version) comes back.
  std::filesystem::remove(data.Path("quorvex-summit/data/datam.czc"));
  installed.Write("data/new.gif", "GIF");
  TAppFolder::Resolve("", "/proc/self", installed.Root());
  EXPECT_EQ(data.Read("quorvex-summit/data/datam.czc"), "a,b,c\n");
  EXPECT_EQ(data.Read("quorvex-summit/data/new.gif"), "GIF");
  EXPECT_EQ(data.Read("quorvex-summit/english.txt"), "lang=changed\n");
}

// A folder filled by an older version keeps its language tables, the user's changes in them
// too; the keys of texts added since come in from the installed tables, so that no caption
// is empty.
TEST(AppFolder, AnOlderFoldersLanguageTablesGainTheKeysAddedSince) {
  test::TempFolder data, installed;
  installed.Write("english.txt", "lang=english\nok=OK\n[lables]\nnewkey=New text\n");
  installed.Write("spanish.txt", "lang=spanish\nok=Aceptar\nnuevo=Nuevo\n");
  EnvScope none("QUORVEX_HOME", nullptr);
  EnvScope xdg("XDG_DATA_HOME", data.Root().c_str());
  TAppFolder::Resolve("", "/proc/self", installed.Root());
  struct Case {
    const char* file;
    std::string own, expected;
  } cases[] = {
      // Changed by the user: the change stays, the new key is added.
      {"english.txt", "lang=english\nok=Fine\n", "lang=english\nok=Fine\nnewkey=New text\n"},
      // A byte-order mark, CR LF, no line break at the end, a key in other letter case.
      {"spanish.txt", "\xEF\xBB\xBFlang=spanish\r\nOK=Bien",
       "\xEF\xBB\xBFlang=spanish\r\nOK=Bien\r\nnuevo=Nuevo\r\n"},
  };
  for (const Case& c : cases) data.Write(std::string("quorvex-summit/") + c.file, c.own);
  TAppFolder folder = TAppFolder::Resolve("", "/proc/self", installed.Root());
  for (const Case& c : cases)
    EXPECT_EQ(data.Read(std::string("quorvex-summit/") + c.file), c.expected) << c.file;
  // Nothing more at the next start.
  folder = TAppFolder::Resolve("", "/proc/self", installed.Root());
  for (const Case& c : cases)
    EXPECT_EQ(data.Read(std::string("quorvex-summit/") + c.file), c.expected) << c.file;
  TLanguageTable spanish;
  LoadChosenTable(spanish, folder, "spanish");
  EXPECT_EQ(spanish.Lookup("nuevo"), "Nuevo");
  EXPECT_EQ(spanish.Lookup("ok"), "Bien");
}

TEST(AppFolder, TheFilledFolderIsTheUsersOwnWhateverTheInstalledModes) {
  test::TempFolder data, installed;
  installed.Write("dfd.ini", "[Application]\r\n");
  installed.Write("data/domains/report-template.htm", "<html>");
  // A read-only installation: folders 0555, files 0444.
  for (const char* file : {"dfd.ini", "data/domains/report-template.htm"})
    ASSERT_EQ(::chmod(installed.Path(file).c_str(), 0444), 0);
  for (const char* folder : {"data/domains", "data"})
    ASSERT_EQ(::chmod(installed.Path(folder).c_str(), 0555), 0);
  EnvScope none("QUORVEX_HOME", nullptr);
  EnvScope xdg("XDG_DATA_HOME", data.Root().c_str());
  const TAppFolder folder = TAppFolder::Resolve("", "/proc/self", installed.Root());
  auto mode = [&](const char* relative) {
    struct stat st {};
    EXPECT_EQ(::stat((folder.Root() + "/" + relative).c_str(), &st), 0) << relative;
    return st.st_mode & 0777;
  };
  EXPECT_EQ(mode("dfd.ini") & 0600, 0600u);
  EXPECT_EQ(mode("data/domains/report-template.htm") & 0600, 0600u);
  EXPECT_EQ(mode("data") & 0700, 0700u);
  EXPECT_EQ(mode("data/domains") & 0700, 0700u);
  EXPECT_EQ(data.Read("quorvex-summit/data/domains/report-template.htm"), "<html>");
  for (const char* f : {"data/domains", "data"})
    ::chmod(installed.Path(f).c_str(), 0755);  // so that the temporary folder can go
}

TEST(AppFolder, AFillThatFailsLeavesNoHalfFilledFolder) {
  test::TempFolder data, installed;
  installed.Write("a.txt", "a");
  // A pipe in the installation data cannot be copied: the fill fails part way.
  ASSERT_EQ(::mkfifo(installed.Path("pipe").c_str(), 0600), 0);
  installed.Write("z.txt", "z");
  EnvScope none("QUORVEX_HOME", nullptr);
  EnvScope xdg("XDG_DATA_HOME", data.Root().c_str());
  EXPECT_THROW(TAppFolder::Resolve("", "/proc/self", installed.Root()), IoError);
  // Nothing is left: not the folder, not the hidden one it was filled in.
  EXPECT_TRUE(std::filesystem::is_empty(data.Root()));
  std::filesystem::remove(installed.Path("pipe"));
  EXPECT_EQ(TAppFolder::Resolve("", "/proc/self", installed.Root()).Root(),
            data.Root() + "/quorvex-summit");
  EXPECT_EQ(data.Read("quorvex-summit/z.txt"), "z");
}

}  // namespace
}  // namespace qs
