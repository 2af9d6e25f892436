#include "schedule/scheduler.h"

#include <algorithm>
#include <exception>

#include "base/clock.h"
#include "indexnow/indexnowsettings.h"
#include "platform/internetconnection.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "schedule/schedulefile.h"
#include "store/biginifile.h"
#include "store/settings.h"
#include "submit/requestbuilder.h"
#include "submit/runcontrol.h"

namespace qs {

TScheduler::TScheduler(TAppState& state, TRunControl& run, TConnectionSettings& connection,
                       IInternetConnection& internet, IDialogs& dialogs,
                       TSchedulerPlatform platform)
    : state_(state),
      run_(run),
      connection_(connection),
      internet_(internet),
      dialogs_(dialogs),
      web_(internet),
      tray_(std::move(platform.timer)),
      autostart_(state.applicationTitle, TAutostartStore(platform.autostartFolders),
                 platform.executable, state.folder.ReopenArguments()),
      hasTray_(std::move(platform.hasTray)) {
  autostart_.ApplyProgramSettings();
  tray_.OnStep = [this] { AnimationStep(); };
  tray_.OnFrameChanged = [this](int frame, bool scheduled) {
    if (OnFrameChanged) OnFrameChanged(frame, scheduled);
  };
  tray_.OnTick = [this] { Tick(); };
  log_.OnLogLine = [this](const std::string& line) {
    if (OnLogLine) OnLogLine(line);
  };
  log_.OnLogCleared = [this] {
    if (OnLogCleared) OnLogCleared();
  };
  indexNowNext_.setSingleShot(true);
  QObject::connect(&indexNowNext_, &QTimer::timeout, &indexNowNext_, [this] { StartIndexNow(); });
  runListeners_ += run_.OnScheduledListRebuild.Subscribe([this] {
    // Called from the end of a run entry: a failure here must not break the run.
    try {
      if (run_.Current() >= 0) {
        const RunEntry& entry = run_.Queue().Entries()[size_t(run_.Current())];
        if (entry.state == TEntryState::Complete) QueueIndexNow(entry.domain);
      }
      RebuildList();
    } catch (const std::exception& x) {
      dialogs_.Message(x.what(), TMsgDlgType::Error);
    }
  });
  runListeners_ +=
      run_.OnTrayLook.Subscribe([this](bool scheduled) { tray_.SetScheduledLook(scheduled); });
}

TScheduler::~TScheduler() = default;

std::string TScheduler::StatusText() const {
  return state_.languageTable.Lookup(running_ ? "397" : "label15");
}

void TScheduler::QueueIndexNow(const std::string& domain) {
  if (!SendsWithSchedule(state_.folder, domain)) return;
  if (std::find(indexNowWaiting_.begin(), indexNowWaiting_.end(), domain) != indexNowWaiting_.end())
    return;
  indexNowWaiting_.push_back(domain);
  if (!indexNow_ || !indexNow_->Running()) indexNowNext_.start(0);
}

void TScheduler::StartIndexNow() {
  if (indexNow_ && indexNow_->Running()) return;
  indexNow_.reset();
  if (indexNowWaiting_.empty()) return;
  const std::string domain = indexNowWaiting_.front();
  indexNowWaiting_.erase(indexNowWaiting_.begin());
  indexNow_ = std::make_unique<TIndexNowRun>(state_.folder, state_.languageTable);
  TIndexNowRun& r = *indexNow_;
  const std::string prefix = "IndexNow " + domain + ": ";
  r.OnWarning = [this, prefix](const std::string& text) { log_.Add(prefix + text); };
  r.OnPageChange = [this, prefix](const TPageChange& c) { log_.Add(prefix + PageChangeLine(c)); };
  r.OnAnswer = [this, prefix, domain](const TIndexNowAnswer& a) {
    const std::string line = IndexNowAnswerLine(a);
    log_.Add(prefix + line);
    if (a.outcome == TIndexNowAnswer::TOutcome::Refused) OnIndexNowRefused(domain, line);
  };
  r.OnDone = [this, prefix](const TIndexNowResult& result) {
    if (!result.problem.empty()) log_.Add(prefix + result.problem);
    // The run ends inside its own event: the next one starts from the event loop.
    indexNowNext_.start(0);
  };
  try {
    std::string problem;
    if (!r.Start(domain, {}, problem)) log_.Add(prefix + problem);
  } catch (const std::exception& x) {
    log_.Add(prefix + x.what());
    indexNowNext_.start(0);
  }
}

void TScheduler::Log(std::string_view key) {
  log_.Add(state_.languageTable.Lookup(key));
}

void TScheduler::WriteScheduleFlag(bool on) {
  TSettingsFile settings(state_.folder);
  settings->WriteFlag(setting::kSchedule, on);
  settings.Close();
}

void TScheduler::Start(TSchedulerStart by) {
  if (running_) return;
  log_.Clear();
  running_ = true;
  tray_.SetScheduledLook(run_.ScheduledRun());
  tray_.Start();
  autostart_.SetAutostart(true);
  if (OnRunningChanged) OnRunningChanged(true);
  WriteScheduleFlag(true);
  if (by == TSchedulerStart::ProgramStart) {
    Log("367");
    Log("368");
    if (OnGoToTray) OnGoToTray();
  } else {
    Log("369");
  }
  RebuildList();
  Log("370");
  Log("371");
  // Where to find the window: the tray's clock, or on a desktop without a tray the minimised
  // window, which starting the program again also brings back.
  Log(!hasTray_ || hasTray_() ? "372" : "schedhidden");
}

void TScheduler::Stop() {
  // Also when it does not run (the command line switches a scheduler off that an ended
  // program left on): every step leaves a stopped scheduler as it was.
  running_ = false;
  tray_.Stop();
  if (OnRunningChanged) OnRunningChanged(false);
  autostart_.SetAutostart(false);
  WriteScheduleFlag(false);
  Log("373");
  list_.Clear();
  listSources_.clear();
  if (OnListRebuilt) OnListRebuilt();
}

void TScheduler::Halt() {
  if (!running_) return;
  running_ = false;
  tray_.Stop();
  if (OnRunningChanged) OnRunningChanged(false);
  list_.Clear();
  listSources_.clear();
  if (OnListRebuilt) OnListRebuilt();
}

void TScheduler::RestartAtProgramStart() {
  if (state_.schedulerFlag) Start(TSchedulerStart::ProgramStart);
}

void TScheduler::RebuildList() {
  if (!running_) return;
  // Taken before the build: a change in between shows at the next tick.
  listSources_ = ScheduleSources(state_.folder);
  list_.Build(state_.folder, clock::Today());
  if (OnListRebuilt) OnListRebuilt();
  ShowProblems();
}

void TScheduler::RebuildListIfChanged() {
  if (running_ && ScheduleSources(state_.folder) != listSources_) RebuildList();
}

void TScheduler::ShowProblems() {
  if (list_.Problems().empty()) return;
  std::string text;
  for (const std::string& p : list_.Problems()) text += (text.empty() ? "" : "\n") + p;
  dialogs_.Message(text, TMsgDlgType::Error);
}

void TScheduler::BindEditor(TProjectEditor& editor) {
  editorListeners_ = BindScheduleFile(editor, state_.folder, [this] { RebuildList(); });
}

void TScheduler::AnimationStep() {
  if (run_.ScheduledRun()) return;
  // Read at every frame, so a change in the options applies at once. A settings file that
  // cannot be read is not reported ten times a second: the tick reads it too.
  bool hangUp = false;
  try {
    hangUp = connection_.ReadDialup().hangUp;
  } catch (const std::exception&) {
    return;
  }
  TConnectionSettings::HangUpWhenIdle(web_, hangUp);
}

void TScheduler::Tick() {
  // A dialog shown by the tick may run its own event loop, in which the animation goes on:
  // no tick starts inside another.
  if (ticking_) return;
  ticking_ = true;
  try {
    SchedulerTick();
  } catch (const std::exception& x) {
    dialogs_.Message(x.what(), TMsgDlgType::Error);
  }
  ticking_ = false;
}

void TScheduler::SchedulerTick() {
  // The schedule may have changed since the list was built, in another process too (a
  // command, a second program): the tick decides on what the files hold now.
  RebuildListIfChanged();
  connection_.ConnectForScheduler(web_);
  if (!TConnectionSettings::CheckInternet(internet_, nullptr, state_.languageTable)) {
    const TRunButtons idle = run_.Buttons();
    if (OnCouldNotStart && !list_.Empty() && !idle.pause && !idle.stop &&
        clock::Now() >= list_.Rows().front().moment)
      OnCouldNotStart(list_.Rows().front());
    return;
  }
  const TRunButtons b = run_.Buttons();
  if (b.start || b.pause || b.stop || list_.Empty()) return;
  run_.Reset();
  const ScheduledRow row = list_.Rows().front();
  if (clock::Now() < row.moment) return;
  Log("374");
  const QDate today = clock::Today();
  const std::string key = ProjectKeyOf(row.project);
  const QDate lastsub = StoredDateOr(
      TDomainStore(state_.folder).ReadProjectValue(row.domain, key, key, "lastsub", ""),
      today.addYears(-1));
  const bool submittedToday = lastsub == today;
  if (!submittedToday) {
    try {
      run_.AddScheduled(row.domain, row.project);
    } catch (...) {
      // Off the list until it is built again, so a project that cannot be queued does not
      // stop the ones after it.
      list_.RemoveFirst();
      if (OnListRebuilt) OnListRebuilt();
      throw;
    }
    Log("378");
  }
  list_.RemoveFirst();
  if (OnListRebuilt) OnListRebuilt();
  if (!submittedToday)
    run_.Start();
  else
    Log("379");
}

}  // namespace qs
