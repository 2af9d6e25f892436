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

void TProjectEditor::RemoveHistoryAndReports() {
  // Only this project's own reports are removed (the names the report writer gives it),
  // whatever a history line names.
  for (size_t i = 1; i < history_.size(); ++i) {
    const std::string file = ResolvedReportPath(state_.folder, ReportFileOf(history_[i]));
    if (store_.IsReportFile(state_.currentDomain, state_.currentProjectKey, file)) RemoveFile(file);
  }
  RemoveFile(store_.HistoryFile(state_.currentDomain, state_.currentProjectKey));
  RemoveFile(store_.RankHistoryFile(state_.currentDomain, state_.currentProjectKey));
  history_ = ReadHistoryLines(state_.folder.Path(kDefaultHistoryFile));
}

void TProjectEditor::DeleteProjectAt(int index) {
  const std::string listed = state_.projects[static_cast<size_t>(index)];
  const std::string key = ProjectKeyOf(listed);
  selectedProject_ = index;
  state_.currentProjectKey = key;
  ReloadHistory();  // the rows of this project name its report files

  const int last = static_cast<int>(state_.projects.size()) - 1;
  const int next = index == last ? index - 1 : index;
  RemoveFile(store_.ProjectFile(state_.currentDomain, key));
  RemoveHistoryAndReports();
  checked_.erase(listed);
  // The list as the file holds it now, less this project: another process may have added one.
  state_.projects = store_.RemoveFromProjectList(state_.currentDomain, listed);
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
  const std::vector<std::string> names = state_.projects;
  for (const auto& name : names) {
    // Another process may have removed it meanwhile.
    if (int i = IndexOfProject(name); i >= 0) DeleteProjectAt(i);
  }
  RemoveFile(store_.ProjectListFile(domain));
  state_.domains = store_.RemoveFromDomainList(domain);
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

void TProjectEditor::CreateDomain(const TNewProjectRecord& record) {
  const std::string& domain = record.domain;
  CheckDomainName(domain);
  if (std::string problem = store_.DomainProblem(domain); !problem.empty())
    throw NameError("The domain name \"" + domain + "\" cannot be used: " + problem + ".");
  // The domain's folder first (with data/domains if a new application folder lacks it), so
  // the domain list never names a domain without one.
  store_.CreateDomainFolder(domain);
  // Under the list's lock: another process may have added this host in another spelling.
  state_.domains = store_.AddToDomainList(domain, [&](const std::vector<std::string>& lines) {
    const int same = IndexOfSameDomain(lines, domain);
    if (same >= 0 && lines[static_cast<size_t>(same)] != domain)
      throw NameError(Lookup("duplicatedomain") + " (" + lines[static_cast<size_t>(same)] + ")");
  });
  SelectDomain(IndexOfDomain(domain));
}

void TProjectEditor::CreateProject(const TNewProjectRecord& record) {
  const std::string key = ProjectKeyOf(record.listedName);
  CheckProjectKey(key);
  // Everything that could refuse the project is checked before anything is written.
  if (std::string problem = store_.ProjectProblem(record.domain, record.listedName);
      !problem.empty())
    throw NameError("The project name \"" + record.listedName + "\" cannot be used: " + problem +
                    ".");
  const TContactData& c = record.contact;
  const std::pair<std::string_view, const std::string*> keys[] = {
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
  for (auto [name, value] : keys) TProjectFields::CheckLength(name, *value);
  // Under the list's lock, so that another process adding the other name at the same moment
  // cannot slip between the check and the change.
  state_.projects = store_.AddToProjectList(
      record.domain, record.listedName, [&](const std::vector<std::string>& lines) {
        for (const std::string& other : lines)
          if (other != record.listedName && ProjectKeyOf(other) == key)
            throw NameError(Lookup("sharedprojectfile") + " (" + other + ")");
      });
  TBigIniFile ini(store_.ProjectFile(record.domain, key));
  for (auto [name, value] : keys) ini.WriteText(key, name, *value);
  ini.WriteText(key, "submitcustom", "0");
  for (const char* flag : {"submitengines", "submitffa", "submitnetworks", "genreport"})
    ini.WriteText(key, flag, "-1");
  ini.Close();
  SelectProject(IndexOfProject(record.listedName));
}

}  // namespace qs
