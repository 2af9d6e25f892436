#include "app/summit.h"

#include <stdexcept>

#include "base/filesystem.h"
#include "doorways/doorwaypage.h"
#include "engines/categories.h"
#include "store/settings.h"

namespace qs {

TSummit::TSummit(TAppFolder folder) {
  state.folder = std::move(folder);
  state.categories = BuiltinCategories();
}

TSummit::~TSummit() {
  EndObjects();
}

void TSummit::EndObjects() {
  // The listeners first, then what they listen to: the scheduler stops ticking, the
  // import, the update and the ranking run let go of their clients, the run aborts what is
  // under way.
  updateNotices_.reset();
  if (scheduler) scheduler->Halt();
  scheduler.reset();
  ranking_.reset();
  update_.reset();
  newProject_.reset();
  newDomain_.reset();
  import_.reset();
  run_.reset();
}

void TSummit::Shutdown() {
  EndObjects();
  catalogue.Close();
}

void TSummit::Connect(TSummitServices services) {
  services_ = std::move(services);
  internet_ = services_.internet ? services_.internet : &platformInternet_;
}

IDialogs& TSummit::Dialogs() const {
  if (!services_.dialogs) throw std::logic_error("TSummit: Connect() was not called");
  return *services_.dialogs;
}

TConnectionSettings& TSummit::Connection() {
  if (!connection_) {
    connection_ = std::make_unique<TConnectionSettings>(state.folder);
    connection_->ReadTimeoutsPorts();
  }
  return *connection_;
}

TProjectEditor& TSummit::Editor() {
  if (!editor_) editor_ = std::make_unique<TProjectEditor>(state, Dialogs());
  return *editor_;
}

TEditorKeys& TSummit::EditorKeys() {
  if (!editorKeys_) editorKeys_ = std::make_unique<TEditorKeys>(state, Editor(), Dialogs());
  return *editorKeys_;
}

TRunControl& TSummit::Run() {
  if (!run_)
    run_ = std::make_unique<TRunControl>(state, report, catalogue, Connection(), Dialogs(),
                                         Internet());
  return *run_;
}

TScheduler& TSummit::Scheduler() {
  if (!scheduler) {
    AttachScheduler(
        Run(), Connection(), Internet(), Dialogs(),
        services_.schedulerPlatform ? services_.schedulerPlatform() : TSchedulerPlatform{});
    scheduler->BindEditor(Editor());
  }
  return *scheduler;
}

TImportMonitor& TSummit::Import() {
  if (!import_) import_ = std::make_unique<TImportMonitor>(state, handOff, Editor(), Dialogs());
  return *import_;
}

TNewDomainWizard& TSummit::NewDomainWizard() {
  if (!newDomain_) {
    newDomain_ = std::make_unique<TNewDomainWizard>(state, handOff, Editor(), Dialogs());
    newDomain_->importMonitor = &Import();
    newDomain_->IsConnected = [this] {
      return TConnectionSettings::CheckInternet(Internet(), nullptr, state.languageTable);
    };
  }
  return *newDomain_;
}

TNewProjectWizard& TSummit::NewProjectWizard() {
  if (!newProject_) {
    newProject_ = std::make_unique<TNewProjectWizard>(state, handOff, Editor(), Dialogs());
    newProject_->importMonitor = &Import();
    newProject_->IsConnected = [this] {
      return TConnectionSettings::CheckInternet(Internet(), nullptr, state.languageTable);
    };
  }
  return *newProject_;
}

TMetaEditor& TSummit::MetaEditor() {
  if (!metaEditor_) metaEditor_ = std::make_unique<TMetaEditor>(state, metaCatalogue);
  return *metaEditor_;
}

TMetaHtmlEditor& TSummit::MetaHtmlEditor() {
  if (!metaHtmlEditor_)
    metaHtmlEditor_ =
        std::make_unique<TMetaHtmlEditor>(state, metaCatalogue, Dialogs(), Internet());
  return *metaHtmlEditor_;
}

TDoorwayPage& TSummit::DoorwayPage() {
  if (!doorwayPage_)
    doorwayPage_ = std::make_unique<TDoorwayPage>(state, doorway, metaCatalogue, Dialogs());
  return *doorwayPage_;
}

TDatabaseUpdate& TSummit::Update() {
  if (!update_) {
    update_ = std::make_unique<TDatabaseUpdate>(state, catalogue, Dialogs(), services_.updateKey);
    update_->OnReloadLists = [this] { ReloadLists(); };
  }
  return *update_;
}

TRankingSet& TSummit::Ranking() {
  if (!ranking_)
    ranking_ = std::make_unique<TRankingSet>(state, Dialogs(), Internet(), rankEngineList);
  return *ranking_;
}

void PlugRankingEngines(TStartup& startup, TRankEngineList& list) {
  startup.Add(TStartupStep::Ranking, [&list](TAppState& s) { list.Load(s.folder); });
}

void PlugReportAndDoorwaySettings(TStartup& startup, TReportSettings& report,
                                  TDoorwaySettings& doorway) {
  // The built-in page parts before the doorway settings, whose files replace them, in the
  // lines of a block.
  startup.Add(TStartupStep::Prepare,
              [&doorway](TAppState&) { TDoorwayPage::BuiltinBlocks(doorway); });
  startup.Add(TStartupStep::DoorwaySettings, [&startup, &report, &doorway](TAppState& s) {
    TSettings& settings = startup.Settings();
    ReadReportSettings(settings, report);
    ReadDoorwaySettings(settings, doorway);
    const std::pair<std::string_view, std::string*> parts[] = {
        {kDoorHeaderFile, &doorway.header},
        {kDoorContentFile, &doorway.content},
        {kDoorFooterFile, &doorway.footer},
    };
    for (auto [file, text] : parts)
      if (auto bytes = ReadTextFile(s.folder.Path(file))) *text = std::move(*bytes);
    for (std::string* block : {&doorway.header, &doorway.content, &doorway.footer})
      *block = TDoorwayPage::BlockFromFile(*block);
  });
  startup.Add(TStartupStep::ReportSettings, [&startup, &report](TAppState&) {
    ReadSubmissionTemplate(startup.Settings(), report);
  });
}

void TSummit::PlugStartup(TStartup& startup) {
  // Before anything reads a stored date: the folder may have been written under another
  // locale.
  startup.Add(TStartupStep::Prepare, [this](TAppState& s) {
    writtenFormats_.reset();
    writtenFormats_ =
        std::make_unique<regional::TWrittenFormatsScope>(RememberWrittenFormats(s.folder));
  });
  PlugRankingEngines(startup, rankEngineList);
  // The meta tag catalogue with the domains' selection.
  startup.Add(TStartupStep::SelectDomain, [this](TAppState& s) { metaCatalogue.Load(s.folder); });
  PlugReportAndDoorwaySettings(startup, report, doorway);
  startup.Add(TStartupStep::ManualDatabase, [this](TAppState& s) {
    manualEngines.clear();
    manualEngines = LoadManualList(s.folder.Path(kManualListFile));
  });
  startup.Add(TStartupStep::EngineDatabase, [this](TAppState& s) {
    catalogue.languageName = s.languageName;
    catalogue.applicationTitle = s.applicationTitle;
    catalogue.Open(s.folder);
  });
  startup.Add(TStartupStep::Categories,
              [](TAppState& s) { LoadCategoryList(s.folder, s.languageName, s.categories); });
}

bool TSummit::Start(IDialogs& dialogs, std::function<void(const std::string&)> onCaption) {
  TStartup startup(state, dialogs);
  startup.OnCaption = std::move(onCaption);
  PlugStartup(startup);
  const bool complete = startup.Run();
  if (scheduler) scheduler->RestartAtProgramStart();
  return complete;
}

TScheduler& TSummit::AttachScheduler(TRunControl& run, TConnectionSettings& connection,
                                     IInternetConnection& internet, IDialogs& dialogs,
                                     TSchedulerPlatform platform) {
  scheduler =
      std::make_unique<TScheduler>(state, run, connection, internet, dialogs, std::move(platform));
  if (MakeNotifications()) {
    notify_ += run.OnEntryEnded.Subscribe([this](const RunEntry& entry) {
      if (entry.scheduled) notifications_->ScheduledRunEnded(entry);
    });
    notify_ += scheduler->OnCouldNotStart.Subscribe([this](const ScheduledRow& row) {
      notifications_->ScheduledRunNotStarted(row.domain, row.project, row.moment);
    });
    notify_ += scheduler->OnIndexNowRefused.Subscribe(
        [this](const std::string& domain, const std::string& answer) {
          notifications_->IndexNowRefused(domain, answer);
        });
  }
  return *scheduler;
}

TNotifications* TSummit::MakeNotifications() {
  if (!notifications_ && services_.notifier)
    notifications_ = std::make_unique<TNotifications>(state, *services_.notifier);
  return notifications_.get();
}

TUpdateNotices* TSummit::StartUpdateNotices(int firstLookMSecs) {
  if (!updateNotices_) {
    TNotifications* notifications = MakeNotifications();
    if (!notifications) return nullptr;
    updateNotices_ = std::make_unique<TUpdateNotices>(state, *notifications, Internet());
  }
  updateNotices_->Start(firstLookMSecs);
  return updateNotices_.get();
}

void TSummit::ReloadLists() {
  manualEngines = LoadManualList(state.folder.Path(kManualListFile));
  try {
    rankEngineList.Load(state.folder);
  } catch (const std::exception&) {
    // The ranking list keeps what it had; a missing ranking file does not stop an update.
  }
}

}  // namespace qs
