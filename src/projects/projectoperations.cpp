// The create and delete commands of the Projects page: new domains and projects from the
// wizards and the site import, deleting projects and domains with their files, and clearing
// a project's history. The fields and the selection they leave behind are projecteditor.cpp's.
#include "projects/projecteditor.h"

#include <algorithm>

#include "base/errors.h"
#include "base/filesystem.h"
#include "projects/history.h"
#include "projects/naming.h"
#include "projects/projectfields.h"
#include "store/biginifile.h"

namespace qs {
namespace {

// Sets a flag for as long as it lives and puts the old value back.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = old_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace

// ---- deleting ------------------------------------------------------------------------------

namespace {

// Removes the project's history, its ranking history and the reports its history links to:
// only the names the report writer gives this project, whatever a history line names.
void RemoveHistoryFiles(const TDomainStore& store, const TAppFolder& folder,
                        std::string_view domain, std::string_view key) {
  const std::string history = store.HistoryFile(domain, key);
  for (const std::string& file : ReportFilesOf(folder, ReadHistoryLines(history)))
    if (store.IsReportFile(domain, key, file)) RemoveFile(file);
  RemoveFile(history);
  RemoveFile(store.RankHistoryFile(domain, key));
}

void RemoveProjectFiles(const TDomainStore& store, const TAppFolder& folder,
                        std::string_view domain, std::string_view key) {
  RemoveFile(store.ProjectFile(domain, key));
  RemoveHistoryFiles(store, folder, domain, key);
}

void ThrowIfProblem(const std::string& problem) {
  if (!problem.empty()) throw IoError(problem);
}

// Throws IoError when one of the project's files cannot be removed.
void CheckRemovable(const TDomainStore& store, std::string_view domain, std::string_view key) {
  for (const std::string& file : {store.ProjectFile(domain, key), store.HistoryFile(domain, key),
                                  store.RankHistoryFile(domain, key)})
    ThrowIfProblem(RemoveProblem(file));
}

}  // namespace

void TProjectEditor::RemoveHistoryAndReports() {
  RemoveHistoryFiles(store_, state_.folder, state_.currentDomain, state_.currentProjectKey);
  history_ = ReadHistoryLines(state_.folder.Path(kDefaultHistoryFile));
}

void TProjectEditor::DeleteProjectAt(int index) {
  const std::string listed = state_.projects[static_cast<size_t>(index)];
  const std::string domain = state_.currentDomain;
  const std::string key = ProjectKeyOf(listed);
  // The list line goes first, then the files; the project's files share one folder.
  ThrowIfProblem(WriteProblem(store_.ProjectListFile(domain)));
  CheckRemovable(store_, domain, key);

  selectedProject_ = index;
  state_.currentProjectKey = key;
  const int last = static_cast<int>(state_.projects.size()) - 1;
  const int next = index == last ? index - 1 : index;
  checked_.erase(listed);
  // The list as the file holds it now, less this project: another process may have added one.
  state_.projects = store_.RemoveFromProjectList(domain, listed);
  RemoveProjectFiles(store_, state_.folder, domain, key);
  history_ = ReadHistoryLines(state_.folder.Path(kDefaultHistoryFile));
  if (state_.projects.empty()) {
    selectedProject_ = -1;
    state_.currentProjectKey.clear();
    ClearFields();
  } else {
    SelectProject(std::clamp(next, 0, static_cast<int>(state_.projects.size()) - 1));
  }
}

void TProjectEditor::DeleteSelectedProject() {
  if (selectedProject_ < 0 || selectedProject_ >= static_cast<int>(state_.projects.size())) {
    dialogs_.Message(Lookup("noprojectselect"), TMsgDlgType::Error);
    return;
  }
  DeleteProjectAt(selectedProject_);
}

void TProjectEditor::DeleteCheckedProjects() {
  const std::vector<std::string> names = state_.projects;
  FlagScope deleting(deleting_);
  for (const auto& name : names)
    if (int i = IndexOfProject(name); i >= 0 && IsChecked(name)) DeleteProjectAt(i);
}

void TProjectEditor::DeleteAllProjects() {
  if (!dialogs_.Ask(Lookup("deleteallpro"))) return;
  const std::vector<std::string> names = state_.projects;
  FlagScope deleting(deleting_);
  for (const auto& name : names) {
    // Another process may have removed it meanwhile.
    if (int i = IndexOfProject(name); i >= 0) DeleteProjectAt(i);
  }
}

void TProjectEditor::DeleteSelectedDomain(bool ask) {
  if (selectedDomain_ < 0 || selectedDomain_ >= static_cast<int>(state_.domains.size())) {
    dialogs_.Message(Lookup("nodomainselect"), TMsgDlgType::Error);
    return;
  }
  if (ask && !dialogs_.Ask(Lookup("deletedomain"))) return;
  FlagScope deleting(deleting_);

  const int index = selectedDomain_;
  const int last = static_cast<int>(state_.domains.size()) - 1;
  const std::string domain = state_.domains[static_cast<size_t>(index)];
  state_.currentDomain = domain;
  const std::string listFile = store_.ProjectListFile(domain);
  // The domain's line goes first; then its projects' files and its list, all unlisted.
  const std::vector<std::string> projects = store_.ReadProjectList(domain);
  ThrowIfProblem(WriteProblem(store_.DomainListFile()));
  ThrowIfProblem(RemoveProblem(listFile));
  for (const auto& name : projects) CheckRemovable(store_, domain, ProjectKeyOf(name));
  state_.domains = store_.RemoveFromDomainList(domain);
  for (const auto& name : projects)
    RemoveProjectFiles(store_, state_.folder, domain, ProjectKeyOf(name));
  RemoveFile(listFile);
  checked_.clear();
  if (state_.domains.empty()) {
    selectedDomain_ = -1;
    LoadProjectList();
  } else {
    SelectDomain(std::clamp(index == last ? index - 1 : index, 0,
                            static_cast<int>(state_.domains.size()) - 1));
  }
}

void TProjectEditor::DeleteAllDomains() {
  if (!dialogs_.Ask(Lookup("deletedomainall"))) return;
  const std::vector<std::string> names = state_.domains;
  FlagScope deleting(deleting_);
  for (const auto& name : names) {
    SelectDomain(IndexOfDomain(name));
    DeleteSelectedDomain(false);
  }
}

void TProjectEditor::ClearHistory() {
  if (selectedProject_ < 0 || !ProjectLoaded()) return;
  ReloadHistory();
  RemoveHistoryAndReports();
}

// ---- creating -----------------------------------------------------------------------------

bool TProjectEditor::MayCreateProject() {
  if (!state_.domains.empty()) return true;
  dialogs_.Message(Lookup("174"), TMsgDlgType::Error);
  return false;
}

namespace {

// The values of a new project's file, in the order they are written.
std::vector<std::pair<std::string_view, const std::string*>> NewProjectValues(
    const TNewProjectRecord& record) {
  const TContactData& c = record.contact;
  return {
      {"url", &record.url},
      {"title", &record.title},
      {"email", &c.email},
      {"alt_email", &c.altEmail},
      {"description", &record.description},
      {"catagory", &c.category},
      {"name", &c.firstName},
      {"last", &c.lastName},
      {"company", &c.company},
      {"address1", &c.address1},
      {"address2", &c.address2},
      {"country", &c.country},
      {"city", &c.city},
      {"state", &c.state},
      {"phone", &c.phone},
      {"fax", &c.fax},
      {"zip", &c.zip},
      {"key1", &record.keywords},
      {"password", &c.password},
  };
}

}  // namespace

void TProjectEditor::CheckNewProject(const TNewProjectRecord& record) const {
  CheckProjectKey(ProjectKeyOf(record.listedName));
  if (std::string problem = store_.ProjectProblem(record.domain, record.listedName);
      !problem.empty())
    throw NameError("The project name \"" + record.listedName + "\" cannot be used: " + problem +
                    ".");
  for (auto [name, value] : NewProjectValues(record)) TProjectFields::CheckLength(name, *value);
}

void TProjectEditor::WriteNewProjectFile(const TNewProjectRecord& record) const {
  const std::string key = ProjectKeyOf(record.listedName);
  Step(TCreationStep::ProjectFile);
  store_.CreateDomainFolder(record.domain);
  // No list names this project yet, so whatever files carry its name are what a creation or
  // a delete ended early left behind: the new project starts without their history.
  RemoveHistoryFiles(store_, state_.folder, record.domain, key);
  TBigIniFile ini(store_.ProjectFile(record.domain, key));
  std::vector<std::string> sections;
  ini.ReadSectionNames(sections);
  for (const std::string& section : sections) ini.DropSection(section);
  for (auto [name, value] : NewProjectValues(record)) ini.WriteText(key, name, *value);
  ini.WriteText(key, "submitcustom", "0");
  for (const char* flag : {"submitengines", "submitffa", "submitnetworks", "genreport"})
    ini.WriteText(key, flag, "-1");
  ini.Close();
}

void TProjectEditor::CreateDomain(const TNewProjectRecord& record) {
  AddDomain(record, false);
}

void TProjectEditor::CreateDomainWithProject(const TNewProjectRecord& record) {
  AddDomain(record, true);
}

void TProjectEditor::AddDomain(const TNewProjectRecord& record, bool withProject) {
  const std::string& domain = record.domain;
  CheckDomainName(domain);
  if (std::string problem = store_.DomainProblem(domain); !problem.empty())
    throw NameError("The domain name \"" + domain + "\" cannot be used: " + problem + ".");
  // Everything that could refuse the project is checked before anything is written.
  if (withProject) CheckNewProject(record);
  Step(TCreationStep::DomainFolder);
  store_.CreateDomainFolder(domain);
  // Under the domain list's lock: another process may have added this host in any spelling.
  state_.domains = store_.AddToDomainList(domain, [&](const std::vector<std::string>& lines) {
    if (const int same = IndexOfSameDomain(lines, domain); same >= 0)
      throw NameError(Lookup("duplicatedomain") + " (" + lines[static_cast<size_t>(same)] + ")");
    if (withProject) WriteNewProjectFile(record);
    // Written whole: a list left by an earlier domain of this name names nothing of this one.
    Step(TCreationStep::ProjectList);
    store_.SaveProjectList(domain, withProject ? std::vector<std::string>{record.listedName}
                                               : std::vector<std::string>{});
    Step(TCreationStep::DomainList);
  });
  SelectDomain(IndexOfDomain(domain));
}

void TProjectEditor::CreateProject(const TNewProjectRecord& record) {
  CheckNewProject(record);
  const std::string key = ProjectKeyOf(record.listedName);
  // Under the list's lock, so that another process adding this name or one sharing its file
  // at the same moment cannot slip between the check and the change.
  state_.projects = store_.AddToProjectList(
      record.domain, record.listedName, [&](const std::vector<std::string>& lines) {
        for (const std::string& other : lines) {
          if (other == record.listedName) throw NameError(Lookup("duplicateproject"));
          if (ProjectKeyOf(other) == key)
            throw NameError(Lookup("sharedprojectfile") + " (" + other + ")");
        }
        WriteNewProjectFile(record);
        Step(TCreationStep::ProjectList);
      });
  SelectProject(IndexOfProject(record.listedName));
}

}  // namespace qs
