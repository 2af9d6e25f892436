// Creating and deleting domains and projects as a sequence of whole-file writes: a creation
// ended at any step leaves no list naming a missing file, the next creation of the same name
// takes over what it left, a list naming a missing file is cleaned at the start, and a
// delete checks first and then takes the line out before the files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "base/errors.h"
#include "base/filesystem.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "projects/projecteditor.h"
#include "store/biginifile.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

struct Stopped {};  // thrown by the step hook: the process ends there

std::vector<std::string> ListLines(const std::string& file) {
  std::vector<std::string> lines;
  TBigIniFile ini(file);
  ini.ReadSectionLines("List", lines);
  ini.Close();
  return lines;
}

// Every listed domain with no project list, and every listed project with no file.
std::vector<std::string> HalfMade(const TAppFolder& folder) {
  const TDomainStore store(folder);
  std::vector<std::string> found;
  for (const std::string& domain : ListLines(store.DomainListFile())) {
    if (!FileExists(store.ProjectListFile(domain))) {
      found.push_back(domain);
      continue;
    }
    for (const std::string& listed : ListLines(store.ProjectListFile(domain)))
      if (!FileExists(store.ProjectFile(domain, ProjectKeyOf(listed))))
        found.push_back(domain + ": " + listed);
  }
  return found;
}

std::string Value(const std::string& file, const std::string& section, const std::string& key) {
  TBigIniFile ini(file);
  std::string value = ini.ReadText(section, key, "<none>");
  ini.Close();
  return value;
}

class Creation : public ::testing::Test {
 protected:
  Creation() {
    state.folder = dir.AppFolder();
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nold.com\r\n");
    dir.Write("data/domains/old.com.zro", "[Session]\r\nCount=1\r\n[List]\r\nIndex\r\n");
    dir.Write("data/domains/projects/old.com/Index.zro", "[Index]\r\nurl=http://old.com/\r\n");
  }
  static TNewProjectRecord Record(const std::string& domain, const std::string& listed,
                                  const std::string& title) {
    TNewProjectRecord r;
    r.url = "http://" + domain + (listed == "Index" ? "/" : listed);
    r.domain = domain;
    r.listedName = listed;
    r.title = title;
    r.contact.email = "me@" + domain;
    return r;
  }
  std::string ProjectPath(const std::string& domain, const std::string& key) const {
    return dir.Path("data/domains/projects/" + domain + "/" + key + ".zro");
  }

  test::TempFolder dir;
  TAppState state;
  TScriptedAnswerer answers;
};

enum class Op { Domain, DomainWithProject, Project };

TEST_F(Creation, EndedAtAnyStepItLeavesNoListNamingAMissingFileAndIsMadeAgainWhole) {
  using S = TCreationStep;
  struct Case {
    const char* name;
    Op op;
    std::vector<S> steps;  // every step the creation makes, in order
  };
  const std::vector<Case> cases = {
      {"new domain for an import", Op::Domain, {S::DomainFolder, S::ProjectList, S::DomainList}},
      {"new domain with its project",
       Op::DomainWithProject,
       {S::DomainFolder, S::ProjectFile, S::ProjectList, S::DomainList}},
      {"new project", Op::Project, {S::ProjectFile, S::ProjectList}},
  };
  for (const Case& c : cases) {
    // Stopped before each step in turn, and once not at all.
    for (size_t stopAt = 0; stopAt <= c.steps.size(); ++stopAt) {
      SCOPED_TRACE(std::string(c.name) + ", stopped before step " + std::to_string(stopAt));
      dir.Write("data/domains/projects/old.com/Index.zro", "[Index]\r\nurl=http://old.com/\r\n");
      std::filesystem::remove_all(dir.Path("data/domains/projects/new.com"));
      std::filesystem::remove(dir.Path("data/domains/new.com.zro"));
      dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nold.com\r\n");
      dir.Write("data/domains/old.com.zro", "[Session]\r\nCount=1\r\n[List]\r\nIndex\r\n");
      std::filesystem::remove(ProjectPath("old.com", "_new.htm"));

      const std::string domain = c.op == Op::Project ? "old.com" : "new.com";
      const std::string listed = c.op == Op::Project ? "/new.htm" : "Index";
      auto create = [&](TProjectEditor& editor, const std::string& title) {
        editor.LoadDomains();
        const TNewProjectRecord record = Record(domain, listed, title);
        if (c.op == Op::Domain) editor.CreateDomain(record);
        if (c.op == Op::DomainWithProject) editor.CreateDomainWithProject(record);
        if (c.op == Op::Project) editor.CreateProject(record);
      };

      {
        TProjectEditor editor(state, answers);
        std::vector<S> made;
        editor.OnCreationStep = [&](S step) {
          if (made.size() == stopAt) throw Stopped{};
          made.push_back(step);
        };
        if (stopAt < c.steps.size()) {
          EXPECT_THROW(create(editor, "First"), Stopped);
        } else {
          create(editor, "First");
        }
        EXPECT_EQ(made, std::vector<S>(c.steps.begin(), c.steps.begin() + stopAt));
      }
      EXPECT_EQ(HalfMade(state.folder), std::vector<std::string>{});
      const TDomainStore store(state.folder);
      const bool listedNow = c.op == Op::Project ? store.ReadProjectList(domain).size() == 2
                                                 : store.ReadDomainList().size() == 2;
      EXPECT_EQ(listedNow, stopAt == c.steps.size());
      if (stopAt == c.steps.size()) continue;

      // The next start finds nothing to clean, and the same creation goes through.
      EXPECT_EQ(DropListedWithoutFiles(state.folder, "dropped"), "");
      TAppState again;
      again.folder = state.folder;
      TProjectEditor editor(again, answers);
      create(editor, "Second");
      EXPECT_EQ(HalfMade(state.folder), std::vector<std::string>{});
      if (c.op == Op::Domain) {
        EXPECT_EQ(store.ReadDomainList(), (std::vector<std::string>{"new.com", "old.com"}));
        EXPECT_EQ(store.ReadProjectList("new.com"), std::vector<std::string>{});
      } else {
        const std::string key = ProjectKeyOf(listed);
        EXPECT_EQ(Value(ProjectPath(domain, key), key, "title"), "Second");
        EXPECT_EQ(editor.Text("title"), "Second");
      }
    }
  }
  EXPECT_TRUE(answers.Calls().empty());
}

TEST_F(Creation, TakesOverTheUnlistedFilesOfTheSameNameAndRefusesAListedOne) {
  // What a delete ended after its list line left: the files of a domain and a project of
  // the old domain, with their history and a report.
  const std::string folder = "data/domains/projects/new.com/";
  dir.Write("data/domains/new.com.zro", "[Session]\r\nCount=2\r\n[List]\r\nIndex\r\n/gone.htm\r\n");
  dir.Write(folder + "Index.zro", "[Index]\r\nurl=http://new.com/\r\nlastsub=1/2/2020\r\n");
  dir.Write(folder + "Index.hst",
            "Submit Date,Scheduled,Status,Generated Report,\r\n1/2/2020,No,Completed,<a href=\"" +
                folder + "Index122020.htm\">View Report</a>,\r\n");
  dir.Write(folder + "Index122020.htm", "old report");
  dir.Write(folder + "Index.rnk", "old ranking");
  dir.Write("data/domains/projects/old.com/_b.htm.zro", "[_b.htm]\r\nscheduled=-1\r\n");
  dir.Write("data/domains/projects/old.com/_b.htm.hst", "old history\r\n");

  TProjectEditor editor(state, answers);
  editor.LoadDomains();
  editor.CreateDomainWithProject(Record("new.com", "Index", "New"));
  EXPECT_EQ(dir.Read("data/domains/new.com.zro"),
            "[Session]\r\nCount=1\r\n\r\n[List]\r\nIndex\r\n\r\n");
  EXPECT_EQ(Value(dir.Path(folder + "Index.zro"), "Index", "lastsub"), "<none>");
  EXPECT_EQ(Value(dir.Path(folder + "Index.zro"), "Index", "title"), "New");
  for (const char* gone : {"Index.hst", "Index122020.htm", "Index.rnk"})
    EXPECT_FALSE(dir.Exists(folder + gone)) << gone;

  editor.SelectDomain(editor.IndexOfDomain("old.com"));
  editor.CreateProject(Record("old.com", "/b.htm", "B"));
  EXPECT_EQ(Value(ProjectPath("old.com", "_b.htm"), "_b.htm", "scheduled"), "<none>");
  EXPECT_FALSE(dir.Exists("data/domains/projects/old.com/_b.htm.hst"));

  // Listed already (by another process since the wizard's check): refused, nothing written.
  const std::string list = dir.Read("data/domains/old.com.zro");
  const auto file = dir.Identity("data/domains/projects/old.com/_b.htm.zro");
  EXPECT_THROW(editor.CreateProject(Record("old.com", "/b.htm", "Again")), NameError);
  EXPECT_THROW(editor.CreateDomainWithProject(Record("old.com", "Index", "Again")), NameError);
  EXPECT_THROW(editor.CreateDomain(Record("old.com", "Index", "Again")), NameError);
  EXPECT_EQ(dir.Read("data/domains/old.com.zro"), list);
  EXPECT_EQ(dir.Identity("data/domains/projects/old.com/_b.htm.zro"), file);
}

TEST_F(Creation, AStartDropsListedProjectsWithoutFilesOnceAndWritesNoOtherList) {
  // A domain without a project list is a domain without projects: it stays.
  dir.Write("data/domains/domains.zro",
            "[Domains]\r\nCount=3\r\n[List]\r\nold.com\r\nnolist.com\r\nhalf.com\r\n");
  dir.Write("data/domains/half.com.zro",
            "[Session]\r\nCount=3\r\n[List]\r\nIndex\r\n/nofile.htm\r\n/kept.htm\r\n");
  dir.Write("data/domains/projects/half.com/Index.zro", "[Index]\r\n");
  dir.Write("data/domains/projects/half.com/_kept.htm.zro", "[_kept.htm]\r\n");
  const auto untouched = dir.Identity("data/domains/old.com.zro");
  const auto domains = dir.Identity("data/domains/domains.zro");

  EXPECT_EQ(DropListedWithoutFiles(state.folder, "Dropped:"), "Dropped:\nhalf.com: /nofile.htm");
  const TDomainStore store(state.folder);
  EXPECT_EQ(dir.Identity("data/domains/domains.zro"), domains);
  EXPECT_EQ(ListLines(dir.Path("data/domains/half.com.zro")),
            (std::vector<std::string>{"Index", "/kept.htm"}));
  EXPECT_EQ(Value(dir.Path("data/domains/half.com.zro"), "Session", "Count"), "2");
  EXPECT_EQ(store.ReadProjectList("half.com"), (std::vector<std::string>{"/kept.htm", "Index"}));
  EXPECT_EQ(dir.Identity("data/domains/old.com.zro"), untouched);
  EXPECT_EQ(DropListedWithoutFiles(state.folder, "Dropped:"), "");

  // The dropped name can be made again.
  TProjectEditor editor(state, answers);
  editor.LoadDomains();
  editor.SelectDomain(editor.IndexOfDomain("half.com"));
  editor.CreateProject(Record("half.com", "/nofile.htm", "Back"));
  EXPECT_EQ(HalfMade(state.folder), std::vector<std::string>{"nolist.com"});
}

// Read-only marks are made with the mode bits, which the program honours whoever runs it
// (root too), so these cases hold under any user.
class ReadOnlyMarks : public Creation {
 protected:
  void Mark(const std::string& relative, mode_t mode) {
    ASSERT_EQ(::chmod(dir.Path(relative).c_str(), mode), 0);
    marked.emplace_back(relative);
  }
  ~ReadOnlyMarks() override {
    for (const std::string& relative : marked) ::chmod(dir.Path(relative).c_str(), 0755);
  }
  std::vector<std::string> marked;
};

TEST_F(ReadOnlyMarks, ADeleteThatCannotFinishChangesNothing) {
  dir.Write("data/domains/old.com.zro", "[Session]\r\nCount=2\r\n[List]\r\nIndex\r\n/b.htm\r\n");
  dir.Write("data/domains/projects/old.com/_b.htm.zro", "[_b.htm]\r\n");
  dir.Write("data/domains/projects/old.com/_b.htm.hst", "history\r\n");
  struct Case {
    const char* name;
    const char* marked;  // made read-only
    bool wholeDomain;
  };
  const Case cases[] = {
      {"read-only project list", "data/domains/old.com.zro", false},
      {"read-only project folder", "data/domains/projects/old.com", false},
      {"read-only domain list", "data/domains/domains.zro", true},
      {"read-only folder of the lists", "data/domains", true},
      {"read-only project folder, whole domain", "data/domains/projects/old.com", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> files = {"data/domains/domains.zro", "data/domains/old.com.zro",
                                            "data/domains/projects/old.com/Index.zro",
                                            "data/domains/projects/old.com/_b.htm.zro",
                                            "data/domains/projects/old.com/_b.htm.hst"};
    std::vector<std::pair<long long, long long>> before;
    for (const std::string& f : files) before.push_back(dir.Identity(f));
    TProjectEditor editor(state, answers);
    editor.LoadDomains();
    editor.SelectProject(editor.IndexOfProject("/b.htm"));
    Mark(c.marked, 0555);
    if (c.wholeDomain) {
      EXPECT_THROW(editor.DeleteSelectedDomain(false), IoError);
    } else {
      EXPECT_THROW(editor.DeleteSelectedProject(), IoError);
    }
    for (size_t i = 0; i < files.size(); ++i)
      EXPECT_EQ(dir.Identity(files[i]), before[i]) << files[i];
    ::chmod(dir.Path(c.marked).c_str(), 0755);
  }
  // Writable again: the delete goes through, and leaves nothing half made.
  TProjectEditor editor(state, answers);
  editor.LoadDomains();
  editor.SelectProject(editor.IndexOfProject("/b.htm"));
  editor.DeleteSelectedProject();
  EXPECT_FALSE(dir.Exists("data/domains/projects/old.com/_b.htm.zro"));
  EXPECT_FALSE(dir.Exists("data/domains/projects/old.com/_b.htm.hst"));
  editor.DeleteSelectedDomain(false);
  EXPECT_EQ(TDomainStore(state.folder).ReadDomainList(), std::vector<std::string>{});
  EXPECT_FALSE(dir.Exists("data/domains/old.com.zro"));
  EXPECT_FALSE(dir.Exists("data/domains/projects/old.com/Index.zro"));
}

TEST_F(ReadOnlyMarks, WriteAndRemoveProblemsNameWhatTheWritersWouldRefuse) {
  dir.Write("a/file.txt", "x");
  dir.Write("a/readonly.txt", "x");
  dir.Write("b/file.txt", "x");
  std::filesystem::create_directories(dir.Path("a/folder"));
  Mark("a/readonly.txt", 0444);
  Mark("b", 0555);
  struct Case {
    const char* path;
    bool writable, removable;
  };
  const Case cases[] = {
      {"a/file.txt", true, true},       {"a/new.txt", true, true},
      {"a/readonly.txt", false, true},  // renamed over only by the user's choice
      {"a/folder", false, false},       {"b/file.txt", false, false},
      {"b/new.txt", false, true},  // nothing to remove
      {"missing/new.txt", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WriteProblem(dir.Path(c.path)).empty(), c.writable) << WriteProblem(dir.Path(c.path));
    EXPECT_EQ(RemoveProblem(dir.Path(c.path)).empty(), c.removable);
    // The writers agree with the checks.
    bool wrote = true;
    try {
      WriteFileAtomically(dir.Path(c.path), "y");
    } catch (const IoError&) {
      wrote = false;
    }
    EXPECT_EQ(wrote, c.writable);
  }
  EXPECT_THROW(RemoveFile(dir.Path("b/file.txt")), IoError);
  EXPECT_TRUE(dir.Exists("b/file.txt"));
}

}  // namespace
}  // namespace qs
