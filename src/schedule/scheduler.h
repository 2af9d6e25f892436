// The scheduler: while it runs, the tray icon's animation drives it, and about every 50
// seconds its tick puts the first scheduled project into the run queue and starts the run
// when that project is due and the run is idle. It keeps the scheduled list, the scheduler
// log, the status text, [Application] schedule and the autostart entry.
//
// The scheduler works through the run it is given; the run must outlive every command given
// to the scheduler, while either may be destroyed first.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "base/event.h"
#include "indexnow/indexnowrun.h"
#include "net/connectionsettings.h"
#include "net/webconnect.h"
#include "platform/autostart.h"
#include "schedule/frametimer.h"
#include "schedule/scheduledlist.h"
#include "schedule/schedulerlog.h"
#include "schedule/trayanimation.h"
#include "schedule/zedraautostart.h"

namespace qs {

class IInternetConnection;
class TProjectEditor;
class TRunControl;

// What the scheduler uses of the platform; tests give their own.
struct TSchedulerPlatform {
  std::unique_ptr<IFrameTimer> timer;  // none: a 100 ms Qt timer
  TAutostartFolders autostartFolders = TAutostartFolders::Default();
  // The program the autostart entry starts; empty: this program. The entry adds the options
  // that open the same application folder (--home when the folder was named).
  std::string executable;
  // Whether the desktop shows a system tray, where the window goes while the scheduler runs;
  // none: it does. Without one the log says where the window went instead.
  std::function<bool()> hasTray;
};

enum class TSchedulerStart { UserCommand, ProgramStart };

class TScheduler {
 public:
  TScheduler(TAppState& state, TRunControl& run, TConnectionSettings& connection,
             IInternetConnection& internet, IDialogs& dialogs, TSchedulerPlatform platform = {});
  ~TScheduler();
  TScheduler(const TScheduler&) = delete;
  TScheduler& operator=(const TScheduler&) = delete;

  // ---- commands
  // "Start Scheduler", or the restart at program start (which logs the shutdown lines and
  // sends the window to the tray). Nothing happens while it runs.
  void Start(TSchedulerStart by = TSchedulerStart::UserCommand);
  // "Stop Scheduler": [Application] schedule off, the autostart entry removed, "Scheduler
  // Disabled" logged; also when the scheduler does not run.
  void Stop();
  // Stops the animation and the ticks only, as the end of the program does: [Application]
  // schedule and the autostart entry stay as they are, so the next start restarts it.
  void Halt();
  // At program start: Start as a restart when [Application] schedule read on at start-up.
  void RestartAtProgramStart();
  // "Clear Log".
  void ClearLog() { log_.Clear(); }
  // Builds the scheduled list again (only while running; a stopped scheduler's list is
  // empty). Entries that cannot be read are shown through the dialogs.
  void RebuildList();
  // Builds it again when the schedule file or a listed project's schedule changed since the
  // last build, in this process or another (the command line).
  void RebuildListIfChanged();
  // The scheduler tick, as the animation runs it after every 31st cycle.
  void SchedulerTick();
  // Lets the project editor write the schedule file and rebuild the list of a running
  // scheduler.
  void BindEditor(TProjectEditor& editor);

  // ---- state
  bool Running() const { return running_; }
  bool StartEnabled() const { return !running_; }  // "Start Scheduler"
  bool StopEnabled() const { return running_; }    // "Stop Scheduler"
  // "Status: Running" or "Status: Disabled".
  std::string StatusText() const;
  const std::vector<std::string>& LogLines() const { return log_.Lines(); }
  const ScheduledList& List() const { return list_; }
  int ScheduledCount() const { return list_.Count(); }  // "Scheduled:"
  // The tray icon: shown and animating while running, in the scheduled look while a
  // scheduled run entry is under way.
  const TTrayAnimation& Tray() const { return tray_; }
  TTrayAnimation& Tray() { return tray_; }
  TZedraAutostart& Autostart() { return autostart_; }
  // Closing the main window: it closes when the desktop session ends or the scheduler does
  // not run; otherwise the window is hidden and the program goes on in the tray.
  bool MayCloseWindow(bool sessionEnding) const { return sessionEnding || !running_; }

  // ---- events
  TEvent<bool> OnRunningChanged;         // buttons, status text, tray icon shown
  TEvent<> OnGoToTray;                   // the restart: minimise, leave only the tray icon
  TEvent<> OnListRebuilt;                // rows and "Scheduled:" changed
  TEvent<int, bool> OnFrameChanged;      // every 100 ms
  TEvent<const std::string&> OnLogLine;  // a line was added to the log
  TEvent<> OnLogCleared;                 // the log was emptied
  // A tick found the first scheduled project due but no connection to run it on. Raised at
  // every such tick; the listener decides what to repeat.
  TEvent<const ScheduledRow&> OnCouldNotStart;
  // An IndexNow engine refused what a scheduled run sent for `domain` (400, 403 or 422): the
  // domain and the answer's line as the log has it.
  TEvent<const std::string&, const std::string&> OnIndexNowRefused;

 private:
  void AnimationStep();
  void Tick();
  void Log(std::string_view key);
  void WriteScheduleFlag(bool on);
  void ShowProblems();
  // The end of a scheduled entry of `domain`: its IndexNow changes are found and sent when
  // the domain asks for it, one domain at a time, every line to the log.
  void QueueIndexNow(const std::string& domain);
  void StartIndexNow();

  TAppState& state_;
  TRunControl& run_;
  TConnectionSettings& connection_;
  IInternetConnection& internet_;
  IDialogs& dialogs_;
  TWebConnect web_;
  TTrayAnimation tray_;
  TSchedulerLog log_;
  TZedraAutostart autostart_;
  std::function<bool()> hasTray_;
  ScheduledList list_;
  std::string listSources_;  // what the list was built from (ScheduleSources)
  bool running_ = false;
  bool ticking_ = false;
  std::unique_ptr<TIndexNowRun> indexNow_;
  std::vector<std::string> indexNowWaiting_;  // domains whose sending comes next
  QTimer indexNowNext_;                       // starts the next from the event loop
  // What the scheduler listens to of the run and of the editor, for as long as it lives.
  TSubscriptions runListeners_;
  TSubscriptions editorListeners_;
};

}  // namespace qs
