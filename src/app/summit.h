// The program's shared state and the subsystems every window and command works with, wired
// together: the desktop program and the command line each hold one.
#pragma once

#include <memory>
#include <vector>

#include "app/startup.h"
#include "base/appstate.h"
#include "base/dialogs.h"
#include "doorways/doorwaysettings.h"
#include "engines/enginecatalogue.h"
#include "engines/manuallist.h"
#include "metatags/metacatalogue.h"
#include "projects/newproject.h"
#include "ranking/rankenginelist.h"
#include "reports/reportsettings.h"
#include "schedule/scheduler.h"

namespace qs {

// The start-up work of the ranking engine list, and of the report and doorway settings (with
// the doorway page parts), each from its own files.
void PlugRankingEngines(TStartup& startup, TRankEngineList& list);
void PlugReportAndDoorwaySettings(TStartup& startup, TReportSettings& report,
                                  TDoorwaySettings& doorway);

class TSummit {
 public:
  explicit TSummit(TAppFolder folder);

  TAppState state;
  TReportSettings report;    // [Report] and [Application] subtemplate
  TDoorwaySettings doorway;  // [Doorway] and the doorway page parts
  TWizardHandOff handOff;    // the wizards' record and spider options, shared with the import
  TEngineCatalogue catalogue;
  std::vector<TManualEngine> manualEngines;
  TRankEngineList rankEngineList;  // filled from the lines of [List] at start-up
  TMetaCatalogue metaCatalogue;    // \data\metatags.czc, read once at start-up
  // The scheduler over the program's run, once attached. Attached before Start(), it is
  // restarted at the end of Start() when [Application] schedule read on.
  std::unique_ptr<TScheduler> scheduler;

  TScheduler& AttachScheduler(TRunControl& run, TConnectionSettings& connection,
                              IInternetConnection& internet, IDialogs& dialogs,
                              TSchedulerPlatform platform = {});

  // Adds the subsystems' start-up work to the sequence, each reading its own files: the
  // ranking engines, the manual list, the engine tables and their counts, the category list,
  // the meta tag catalogue, the report settings and the doorway settings and page parts.
  void PlugStartup(TStartup& startup);

  // Runs the whole start-up preparation; false when a step failed (shown through `dialogs`).
  // Then, whether or not every step succeeded (the window opens either way), an attached
  // scheduler is restarted when [Application] schedule read on.
  bool Start(IDialogs& dialogs, std::function<void(const std::string&)> onCaption = {});

  // After a database update unpacked new data: the manual engine list and the ranking
  // engine list are read again. Throws when the manual list cannot be read; a ranking list
  // that cannot be read keeps what it had.
  void ReloadLists();
};

}  // namespace qs
