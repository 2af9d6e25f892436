#include "app/startup.h"

#include <exception>

#include "base/filesystem.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "store/settings.h"

namespace qs {

TStartup::TStartup(TAppState& state, IDialogs& dialogs) : state_(state), dialogs_(dialogs) {}

void TStartup::Add(TStartupStep step, Action action) {
  actions_[static_cast<size_t>(step)].push_back(std::move(action));
}

std::string TStartup::StepCaption(TStartupStep step) {
  switch (step) {
    case TStartupStep::Splash:
      return "Loading...";
    case TStartupStep::Domains:
      return "Loading... Domains";
    case TStartupStep::Ranking:
      return "Loading... Ranking";
    case TStartupStep::Projects:
      return "Loading... Projects";
    case TStartupStep::ManualDatabase:
      return "Loading... Manual Database";
    case TStartupStep::DoorwaySettings:
      return "Loading... Doorway settings";
    case TStartupStep::ReportSettings:
      return "Loading... Report Settings";
    case TStartupStep::EngineDatabase:
      return "Loading... Search engine database";
    default:
      return {};
  }
}

bool TStartup::Run() {
  for (size_t i = 0; i < kStartupStepCount; ++i) {
    const auto step = static_cast<TStartupStep>(i);
    try {
      if (std::string caption = StepCaption(step); !caption.empty() && OnCaption)
        OnCaption(caption);
      OwnWork(step);
      for (auto& action : actions_[i]) action(state_);
    } catch (const std::exception& e) {
      settings_.reset();  // closed; the step's own failure is the one worth showing
      dialogs_.Message(e.what(), TMsgDlgType::Error);
      return false;
    }
  }
  return true;
}

void TStartup::OwnWork(TStartupStep step) {
  TAppState& s = state_;
  const TDomainStore store(s.folder);
  switch (step) {
    case TStartupStep::Prepare:
      s.versionSuffix = std::string(kVersionSuffix);
      RemoveStaleTemporaryFiles(s.folder);
      RemoveAbandonedLocks(s.folder);
      break;
    case TStartupStep::LanguageFile:
      LoadStartupTable(s.languageTable, s.folder);
      break;
    case TStartupStep::Domains: {
      if (std::string dropped =
              DropListedWithoutFiles(s.folder, s.languageTable.Lookup("droppedentries"));
          !dropped.empty())
        dialogs_.Message(dropped, TMsgDlgType::Warning);
      // A line that cannot be a domain here is left out with one message; start-up goes on.
      std::vector<std::string> skipped;
      s.domains = store.ReadDomainList(&skipped);
      if (!skipped.empty())
        dialogs_.Message(SkippedLinesText(store.DomainListFile(), skipped), TMsgDlgType::Warning);
      // Spellings of one host from before hosts had one form: each is read as it is.
      if (std::string same =
              SameHostDomainsText(s.languageTable.Lookup("samehostdomains"), s.domains);
          !same.empty())
        dialogs_.Message(same, TMsgDlgType::Warning);
      break;
    }
    case TStartupStep::SelectDomain:
      SortNames(s.domains);
      s.currentDomain = s.domains.empty() ? std::string() : s.domains.front();
      break;
    case TStartupStep::Projects:
      s.projects.clear();
      s.currentProjectKey.clear();
      if (!s.currentDomain.empty()) {
        std::vector<std::string> skipped;
        s.projects = store.ReadProjectList(s.currentDomain, &skipped);
        if (!skipped.empty())
          dialogs_.Message(SkippedLinesText(store.ProjectListFile(s.currentDomain), skipped),
                           TMsgDlgType::Warning);
        if (!s.projects.empty()) s.currentProjectKey = ProjectKeyOf(s.projects.front());
      }
      break;
    case TStartupStep::Settings: {
      settings_ = std::make_unique<TSettingsFile>(s.folder);
      TSettings& settings = **settings_;
      s.schedulerFlag = settings.Flag(setting::kSchedule);
      s.languageName = settings.Text(setting::kLang);
      s.caption = settings.Text(setting::kApp) + s.versionSuffix;
      s.applicationTitle = s.caption;
      break;
    }
    case TStartupStep::UpdateDates: {
      TSettings& settings = **settings_;
      s.dbUp = settings.Text(setting::kDbUp);
      s.softUp = settings.Text(setting::kSoftUp);
      break;
    }
    case TStartupStep::EngineDatabase:
      settings_->Close();
      settings_.reset();
      break;
    case TStartupStep::ApplicationFolder:
    case TStartupStep::Ranking:
    case TStartupStep::DoorwaySettings:
    case TStartupStep::ReportSettings:
    case TStartupStep::Splash:
    case TStartupStep::AboutPage:
    case TStartupStep::ManualDatabase:
    case TStartupStep::AboutPicture:
    case TStartupStep::Categories:
      // The subsystems and the windows plug their work in here.
      break;
  }
}

}  // namespace qs
