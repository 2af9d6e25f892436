#include "app/summit.h"

#include "base/filesystem.h"
#include "doorways/doorwaypage.h"
#include "engines/categories.h"
#include "store/settings.h"

namespace qs {

TSummit::TSummit(TAppFolder folder) {
  state.folder = std::move(folder);
  state.categories = BuiltinCategories();
}

void PlugRankingEngines(TStartup& startup, TRankEngineList& list) {
  startup.Add(TStartupStep::Ranking, [&list](TAppState& s) { list.Load(s.folder); });
}

void PlugReportAndDoorwaySettings(TStartup& startup, TReportSettings& report,
                                  TDoorwaySettings& doorway) {
  // The built-in page parts before the doorway settings, whose files replace them, in the
  // lines of a block.
  startup.Add(TStartupStep::Prepare, [&doorway](TAppState&) { TDoorwayPage::BuiltinBlocks(doorway); });
  startup.Add(TStartupStep::DoorwaySettings, [&startup, &report, &doorway](TAppState& s) {
    TSettings settings(startup.SettingsFile(), s.folder);
    ReadReportSettings(settings, report);
    ReadDoorwaySettings(settings, doorway);
    const std::pair<std::string_view, std::string*> parts[] = {
        {kDoorHeaderFile, &doorway.header},
        {kDoorContentFile, &doorway.content},
        {kDoorFooterFile, &doorway.footer},
    };
    for (auto [file, text] : parts)
      if (auto bytes = ReadFileBytes(s.folder.Path(file))) *text = std::move(*bytes);
    for (std::string* block : {&doorway.header, &doorway.content, &doorway.footer})
      *block = TDoorwayPage::BlockFromFile(*block);
  });
  startup.Add(TStartupStep::ReportSettings, [&startup, &report](TAppState& s) {
    TSettings settings(startup.SettingsFile(), s.folder);
    ReadSubmissionTemplate(settings, report);
  });
}

void TSummit::PlugStartup(TStartup& startup) {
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
  startup.Add(TStartupStep::Categories, [](TAppState& s) {
    LoadCategoryList(s.folder, s.languageName, s.categories);
  });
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
  scheduler = std::make_unique<TScheduler>(state, run, connection, internet, dialogs,
                                           std::move(platform));
  return *scheduler;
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
