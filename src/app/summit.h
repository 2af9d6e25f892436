// The wiring: the program's shared state and every behaviour object, created, owned and
// connected in one place. The desktop program and each command hold one; the windows and
// the commands only bind to the objects it gives.
//
// What needs nothing but the folder (the state, the engine tables, the lists, the settings
// start-up reads) is there from construction. The behaviour objects that talk to the user or
// the network are made on first use, once Connect() has given the dialogs and the connection
// state: a command makes only what it uses, and the order in which the desktop program asks
// for them is the order they are made in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/notifications.h"
#include "app/startup.h"
#include "app/updatenotices.h"
#include "base/appstate.h"
#include "base/dialogs.h"
#include "doorways/doorwaypage.h"
#include "doorways/doorwaysettings.h"
#include "engines/databaseupdate.h"
#include "engines/enginecatalogue.h"
#include "engines/manuallist.h"
#include "indexnow/editorkeys.h"
#include "metatags/metacatalogue.h"
#include "metatags/metaeditor.h"
#include "metatags/metahtmleditor.h"
#include "net/connectionsettings.h"
#include "platform/internetconnection.h"
#include "platform/regional.h"
#include "platform/signature.h"
#include "projects/newproject.h"
#include "projects/projecteditor.h"
#include "projects/wizards.h"
#include "ranking/rankenginelist.h"
#include "ranking/rankingset.h"
#include "reports/reportsettings.h"
#include "schedule/scheduler.h"
#include "spider/importmonitor.h"
#include "submit/runcontrol.h"

namespace qs {

// The start-up work of the ranking engine list, and of the report and doorway settings (with
// the doorway page parts), each from its own files.
void PlugRankingEngines(TStartup& startup, TRankEngineList& list);
void PlugReportAndDoorwaySettings(TStartup& startup, TReportSettings& report,
                                  TDoorwaySettings& doorway);

// What a front end brings to the behaviour objects.
struct TSummitServices {
  IDialogs* dialogs = nullptr;              // messages and questions
  IInternetConnection* internet = nullptr;  // none: the platform's connection state
  // The scheduler's timer, autostart folders and program; made when the scheduler is.
  std::function<TSchedulerPlatform()> schedulerPlatform;
  TPublicKey updateKey = PublisherKey();  // the key update archives must be signed with
  // Where notices outside the window go (notifications.h); none: no notices.
  INotifier* notifier = nullptr;
};

class TSummit {
 public:
  explicit TSummit(TAppFolder folder);
  ~TSummit();
  TSummit(const TSummit&) = delete;
  TSummit& operator=(const TSummit&) = delete;

  TAppState state;
  TReportSettings report;    // [Report] and [Application] subtemplate
  TDoorwaySettings doorway;  // [Doorway] and the doorway page parts
  TWizardHandOff handOff;    // the wizards' record and spider options, shared with the import
  TEngineCatalogue catalogue;
  std::vector<TManualEngine> manualEngines;
  TRankEngineList rankEngineList;  // filled from the lines of [List] at start-up
  TMetaCatalogue metaCatalogue;    // \data\metatags.czc, read once at start-up
  // The scheduler over the program's run, once made (Scheduler()) or attached. Made before
  // Start(), it is restarted at the end of Start() when [Application] schedule read on.
  std::unique_ptr<TScheduler> scheduler;

  // Gives the services the behaviour objects need; before any of them is asked for.
  void Connect(TSummitServices services);
  IDialogs& Dialogs() const;
  IInternetConnection& Internet() const { return *internet_; }

  // ---- the behaviour objects, made on first use
  TConnectionSettings& Connection();  // the stored time-out and ports read when made
  TProjectEditor& Editor();
  TEditorKeys& EditorKeys();
  TRunControl& Run();
  TScheduler& Scheduler();  // bound to the editor's schedule fields
  TImportMonitor& Import();
  TNewDomainWizard& NewDomainWizard();  // both hand over to Import()
  TNewProjectWizard& NewProjectWizard();
  TMetaEditor& MetaEditor();
  TMetaHtmlEditor& MetaHtmlEditor();
  TDoorwayPage& DoorwayPage();
  TDatabaseUpdate& Update();  // reloads the lists after new data
  TRankingSet& Ranking();     // the run over rankEngineList, its result tree and history

  // The notices, when Connect() was given a notifier; else none.
  TNotifications* Notifications() { return notifications_.get(); }
  // Starts the looks for a newer database update, the first in `firstLookMSecs` (made on
  // the first call; a later call only sets the first look again). None without a notifier.
  TUpdateNotices* StartUpdateNotices(int firstLookMSecs = TUpdateNotices::kFirstLookMSecs);

  // Attaches a scheduler over another run (tests).
  TScheduler& AttachScheduler(TRunControl& run, TConnectionSettings& connection,
                              IInternetConnection& internet, IDialogs& dialogs,
                              TSchedulerPlatform platform = {});

  // Adds the subsystems' start-up work to the sequence, each reading its own files: the
  // ranking engines, the manual list, the engine tables and their counts, the category list,
  // the meta tag catalogue, the report settings and the doorway settings and page parts.
  void PlugStartup(TStartup& startup);

  // Runs the whole start-up preparation; false when a step failed (shown through `dialogs`).
  // Then, whether or not every step succeeded (the window opens either way), a scheduler
  // made before is restarted when [Application] schedule read on.
  bool Start(IDialogs& dialogs, std::function<void(const std::string&)> onCaption = {});

  // After a database update unpacked new data: the manual engine list and the ranking
  // engine list are read again. Throws when the manual list cannot be read; a ranking list
  // that cannot be read keeps what it had.
  void ReloadLists();

  // The program ends: the behaviour objects under way go, then the engine tables are closed
  // (which writes what was posted). Throws when a table cannot be written.
  void Shutdown();

 private:
  void EndObjects();
  TNotifications* MakeNotifications();

  // The folder's earlier date and time formats, read from the start-up on.
  std::unique_ptr<regional::TWrittenFormatsScope> writtenFormats_;
  TSummitServices services_;
  TPlatformInternetConnection platformInternet_;
  IInternetConnection* internet_ = &platformInternet_;
  std::unique_ptr<TConnectionSettings> connection_;
  std::unique_ptr<TProjectEditor> editor_;
  std::unique_ptr<TEditorKeys> editorKeys_;
  std::unique_ptr<TRunControl> run_;
  std::unique_ptr<TImportMonitor> import_;
  std::unique_ptr<TNewDomainWizard> newDomain_;
  std::unique_ptr<TNewProjectWizard> newProject_;
  std::unique_ptr<TMetaEditor> metaEditor_;
  std::unique_ptr<TMetaHtmlEditor> metaHtmlEditor_;
  std::unique_ptr<TDoorwayPage> doorwayPage_;
  std::unique_ptr<TDatabaseUpdate> update_;
  std::unique_ptr<TRankingSet> ranking_;
  // The notices of the scheduled runs, when a notifier was given; listening to the run and
  // the scheduler.
  std::unique_ptr<TNotifications> notifications_;
  std::unique_ptr<TUpdateNotices> updateNotices_;  // tells through notifications_
  TSubscriptions notify_;
};

}  // namespace qs
