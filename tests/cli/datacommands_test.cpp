// export and import-csv on fresh application folders: a domain's projects go out as CSV and
// come back field for field; a file with one bad line adds nothing and names the line. backup
// and restore through the commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "base/clock.h"
#include "cli/commandline.h"
#include "platform/modules.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

class DataCommandsTest : public ::testing::Test {
 protected:
  struct Result {
    int code;
    std::string out, err;
  };
  static Result Invoke(const test::TempFolder& home, std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", home.Root()});
    std::istringstream in;
    std::ostringstream out, err;
    int code = RunCommandLine(args, "/nonexistent", "", {in, out, err});
    return {code, out.str(), err.str()};
  }
  static Result NewDomain(const test::TempFolder& home, const std::string& url) {
    return Invoke(home, {"new-domain", "--url", url, "--category", "Arts", "--first", "Ada",
                         "--last", "King", "--email", "a@x.org", "--alt-email", "b@x.org"});
  }
  // Every file under the folder with its bytes, to see that nothing was written.
  static std::map<std::string, std::string> Files(const test::TempFolder& home) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(home.Root()))
      if (e.is_regular_file() && !e.path().filename().string().ends_with(".lock"))
        files[e.path().string()] = home.Read(fs::relative(e.path(), home.Root()).string());
    return files;
  }

  // A restore keeps the folder it replaced beside it, outside the temporary folder.
  void TearDown() override { fs::remove_all(from.Root() + ".before-restore"); }

  clock::Fixed now{QDateTime(QDate(2026, 12, 10), QTime(8, 0, 0))};
  test::TempFolder from, to, files;
};

TEST_F(DataCommandsTest, ExportedProjectsImportFieldForField) {
  ASSERT_EQ(NewDomain(from, "http://art.example/").code, kExitOk);
  ASSERT_EQ(
      Invoke(from, {"new-project", "art.example", "--url", "http://art.example/a,b.htm"}).code,
      kExitOk);
  ASSERT_EQ(Invoke(from, {"set", "art.example", "Index", "title=He said \"hi\", then left",
                          "description=Café, crème brûlée ✓", "key1= blanks around ",
                          "scheduled=-1", "submitffa=0", "submitcustom=2", "startdate=1/15/2027",
                          "besttime=9:30:00 PM", "daysbetween=14"})
                .code,
            kExitOk);
  const std::string csvPath = files.Path("art.csv");
  Result r = Invoke(from, {"export", "art.example", "--out", csvPath});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const std::string csv = files.Read("art.csv");
  EXPECT_TRUE(csv.starts_with("url,title,description,key1,")) << csv;
  EXPECT_NE(csv.find("\"He said \"\"hi\"\", then left\""), std::string::npos) << csv;
  EXPECT_EQ(Invoke(from, {"export", "art.example"}).out, csv);

  // The other folder's domain has a project of its own, which the import leaves alone.
  ASSERT_EQ(NewDomain(to, "http://art.example/own.htm").code, kExitOk);
  r = Invoke(to, {"import-csv", "art.example", csvPath});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(Invoke(to, {"projects", "art.example"}).out, "/a,b.htm\n/own.htm\nIndex\n");
  for (const char* project : {"Index", "/a,b.htm"}) {
    const Result a = Invoke(from, {"show", "art.example", project});
    const Result b = Invoke(to, {"show", "art.example", project});
    EXPECT_EQ(a.out, b.out) << project;
  }
  EXPECT_NE(Invoke(to, {"show", "art.example", "Index"}).out.find("besttime=9:30:00 PM\n"),
            std::string::npos);
  EXPECT_EQ(Invoke(to, {"export", "art.example", "--out", files.Path("again.csv")}).code, kExitOk);
  // Each exported project's line comes out of the second folder as it went in.
  const std::string again = files.Read("again.csv");
  for (size_t start = csv.find("\r\n") + 2, end; start < csv.size(); start = end + 2) {
    end = csv.find("\r\nhttp", start);
    if (end == std::string::npos) end = csv.size() - 2;
    const std::string line = csv.substr(start, end - start);
    EXPECT_NE(again.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << again;
  }
}

TEST_F(DataCommandsTest, AFileWithOneBadLineAddsNothingAndNamesTheLine) {
  ASSERT_EQ(NewDomain(to, "http://art.example/").code, kExitOk);
  const std::string good = "http://art.example/one.htm,One\r\n";
  const std::string tooLong(300, 'x');
  const struct {
    const char* name;
    std::string csv;
    const char* message;
  } cases[] = {
      {"unknown column", "url,title,colour\r\nhttp://art.example/x,X,red\r\n",
       "line 1: unknown column \"colour\""},
      {"column twice", "url,title,title\r\n", "line 1: column \"title\" appears twice"},
      {"no url column", "title\r\nX\r\n", "line 1: the header has no url column"},
      {"fields missing", "url,title\r\n" + good + "http://art.example/two.htm\r\n",
       "line 3: 1 fields where the header has 2"},
      {"another domain", "url,title\r\n" + good + "http://other.example/x.htm,X\r\n",
       "line 3: the URL \"http://other.example/x.htm\" is not on art.example"},
      {"already a project", "url,title\r\n" + good + "http://art.example/,Root\r\n",
       "line 3: the project Index already exists"},
      {"twice in the file", "url,title\r\n" + good + good, "line 3: the project /one.htm"},
      {"too long", "url,title\r\n" + good + "http://art.example/t.htm," + tooLong + "\r\n",
       "line 3: The field title holds at most"},
      {"not an option", "url,scheduled\r\nhttp://art.example/o.htm,maybe\r\n",
       "line 2: scheduled: 'maybe' is not an option value"},
      {"not a date", "url,startdate\r\nhttp://art.example/d.htm,soon\r\n", "line 2: startdate:"},
      {"line break in a value after a multi-line record",
       "url,title\r\n\"http://art.example/m.htm\",\"two\r\nlines\"\r\n",
       "line 2: title holds a line break"},
      {"name the folder cannot hold", "url\r\nhttp://art.example/" + std::string(250, 'n') + "\r\n",
       "line 2:"},
      {"open quote", "url,title\r\n" + good + "\"http://art.example/q.htm,Q\r\n",
       "line 3: a quoted field is not closed"},
  };
  const auto before = Files(to);
  for (const auto& c : cases) {
    files.Write("bad.csv", c.csv);
    const Result r = Invoke(to, {"import-csv", "art.example", files.Path("bad.csv")});
    EXPECT_EQ(r.code, kExitFailure) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(Files(to), before) << c.name;
  }
  EXPECT_EQ(Invoke(to, {"projects", "art.example"}).out, "Index\n");
  EXPECT_EQ(Invoke(to, {"import-csv", "none.example", files.Path("bad.csv")}).code, kExitFailure);
  EXPECT_EQ(Invoke(to, {"import-csv", "art.example"}).code, kExitUsage);
}

TEST_F(DataCommandsTest, BackupAndRestoreThroughTheCommands) {
  ASSERT_EQ(NewDomain(from, "http://art.example/").code, kExitOk);
  const std::string archive = files.Path("folder.tar.gz");
  Result r = Invoke(from, {"backup", archive});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find("Wrote "), std::string::npos) << r.out;
  ASSERT_EQ(Invoke(from, {"delete-domain", "art.example"}).code, kExitOk);
  ASSERT_EQ(Invoke(from, {"domains"}).out, "");

  r = Invoke(from, {"restore", archive});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find(from.Root() + ".before-restore"), std::string::npos) << r.out;
  EXPECT_EQ(Invoke(from, {"domains"}).out, "art.example\n");
  EXPECT_EQ(Invoke(from, {"projects", "art.example"}).out, "Index\n");

  // A second restore would replace the kept folder: refused, nothing changed.
  r = Invoke(from, {"restore", archive});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_NE(r.err.find("move it away first"), std::string::npos) << r.err;
  fs::remove_all(from.Root() + ".before-restore");

  files.Write("not.tar.gz", "plain text");
  r = Invoke(from, {"restore", files.Path("not.tar.gz")});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_NE(r.err.find("is not a backup of this program"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(from.Root() + ".before-restore"));
  EXPECT_EQ(Invoke(from, {"backup"}).code, kExitUsage);
}

// Without a usable backup module, backup and restore say which module and why, and write
// nothing; the other commands go on without it.
TEST_F(DataCommandsTest, BackupAndRestoreWithoutTheirModuleSayWhyAndChangeNothing) {
  ASSERT_EQ(NewDomain(from, "http://art.example/").code, kExitOk);
  ASSERT_EQ(Invoke(from, {"backup", files.Path("good.tar.gz")}).code, kExitOk);
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> make;
    const char* because;
  };
  const Case cases[] = {
      {"no module", [](const std::string&) {}, "is not installed"},
      {"a file that is no library",
       [](const std::string& folder) {
         std::ofstream(folder + "/quorvex-summit-backup.so") << "not a library";
       },
       "cannot load"},
      {"another module under its name",
       [](const std::string& folder) {
         fs::copy_file(QS_MODULE_DIR "/quorvex-summit-notices.so",
                       folder + "/quorvex-summit-backup.so");
       },
       "lacks QsWriteBackup"},
  };
  struct ModuleFolderBack {
    ~ModuleFolderBack() { SetModuleFolder(QS_MODULE_DIR); }
  } back;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder modules;
    c.make(modules.Root());
    SetModuleFolder(modules.Root());
    const auto before = Files(from);
    Result r = Invoke(from, {"backup", files.Path("new.tar.gz")});
    EXPECT_EQ(r.code, kExitFailure);
    EXPECT_NE(r.err.find("quorvex-summit-backup.so"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.because), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(files.Path("new.tar.gz")));
    r = Invoke(from, {"restore", files.Path("good.tar.gz")});
    EXPECT_EQ(r.code, kExitFailure);
    EXPECT_NE(r.err.find("quorvex-summit-backup.so"), std::string::npos) << r.err;
    EXPECT_EQ(Files(from), before);
    EXPECT_FALSE(fs::exists(from.Root() + ".before-restore"));
    EXPECT_EQ(Invoke(from, {"domains"}).out, "art.example\n");
  }
}

}  // namespace
}  // namespace qs
