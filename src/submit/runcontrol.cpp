#include "submit/runcontrol.h"

#include <exception>

#include "base/clock.h"
#include "base/errors.h"
#include "platform/internetconnection.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "store/settings.h"

namespace qs {

namespace {
constexpr int kScanEvery = 16;  // the tick count returns to 0 here: a scan every 17th tick
constexpr int kBusyFrames = 8;
}  // namespace

TRunControl::TRunControl(TAppState& state, const TReportSettings& report,
                         TEngineCatalogue& catalogue, TConnectionSettings& connection,
                         IDialogs& dialogs, IInternetConnection& internet)
    : state_(state),
      connection_(connection),
      dialogs_(dialogs),
      internet_(internet),
      queue_(state.folder, state.languageTable, catalogue),
      walk_(state, catalogue, connection, queue_),
      completion_(state, report, dialogs) {
  timer_.setInterval(100);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  walk_.CurrentEntry = [this]() -> RunEntry* { return current_ < 0 ? nullptr : &CurrentEntry(); };
  walk_.Active = [this] { return Active(); };
  walk_.OnRowsCleared = [this] {
    if (OnRowsCleared) OnRowsCleared();
  };
  walk_.OnRowAdded = [this](size_t row) {
    if (OnRowAdded) OnRowAdded(row);
  };
  walk_.OnRowDecided = [this](size_t row) {
    if (OnRowDecided) OnRowDecided(row);
  };
  walk_.OnEntryChanged = [this] { Changed(); };
  walk_.OnWalked = [this] { EndEntry(); };
  walk_.OnFailed = [this](const std::exception& x) {
    // A project file that cannot be read ends the entry as Stop would: the rows so far are
    // reported and recorded, and the run goes on with the next Start.
    dialogs_.Message(x.what(), TMsgDlgType::Error);
    StopCurrent();
  };
  walk_.OnRequestEnded = [this] { Quieted(); };
  completion_.OnStep = [this](TCompletionStep step) {
    return !OnCompletionStep || OnCompletionStep(step);
  };
  completion_.OnReportWritten = [this](const std::string& path) {
    if (OnReportWritten) OnReportWritten(path);
  };
}

TRunControl::~TRunControl() = default;

void TRunControl::SetButtons(TRunButtons b) {
  buttons_ = b;
  if (OnButtonsChanged) OnButtonsChanged();
}

void TRunControl::Changed() {
  if (OnQueueChanged) OnQueueChanged();
}

std::string TRunControl::ProgressText() const {
  if (current_ < 0) return {};
  const RunEntry& e = queue_.Entries()[static_cast<size_t>(current_)];
  if (e.state != TEntryState::UnderPromotion && e.state != TEntryState::Paused) return {};
  return e.DisplayText() + ": " + std::to_string(walk_.DecidedWeight()) + " / " +
         std::to_string(e.expectedTotal);
}

// ---- enqueue and cancel

void TRunControl::AddChecked(const std::string& domain, const std::vector<std::string>& projects,
                             const std::function<bool(const std::string&)>& checked) {
  const TDomainStore store(state_.folder);
  const QDate today = clock::Today();
  bool added = false;
  for (const std::string& project : projects) {
    if (queue_.Contains(domain, project)) continue;
    if (!checked(project)) continue;
    if (std::string text = UnqueueableText(domain, project); !text.empty()) {
      dialogs_.Message(text, TMsgDlgType::Error);
      continue;
    }
    const std::string key = ProjectKeyOf(project);
    const std::string lastsub = store.ReadProjectValue(domain, key, key, "lastsub", "");
    if (StoredDateOr(lastsub, today.addYears(-1)) == today) {
      dialogs_.Message(state_.languageTable.Lookup("skippro"), TMsgDlgType::Error);
      continue;
    }
    queue_.Append(queue_.MakeEntry(domain, project, false));
    added = true;
    total_ = static_cast<int>(queue_.Entries().size());
    TRunButtons b = buttons_;
    b.start = b.reset = true;
    SetButtons(b);
  }
  total_ = static_cast<int>(queue_.Entries().size());
  if (added) Changed();
}

std::string TRunControl::UnqueueableText(const std::string& domain,
                                         const std::string& project) const {
  const std::string key = ProjectKeyOf(project);
  const std::string url = TDomainStore(state_.folder).ReadProjectValue(domain, key, key, "url", "");
  const std::string_view problem = UrlProblem(url);
  if (problem.empty()) return {};
  const TLanguageTable& table = state_.languageTable;
  return domain + " [" + project + "] " + table.Lookup("urlnotqueued") + " " +
         table.Lookup(problem);
}

void TRunControl::AddScheduled(const std::string& domain, const std::string& project) {
  if (std::string text = UnqueueableText(domain, project); !text.empty())
    throw ConversionError(text);
  queue_.Append(queue_.MakeEntry(domain, project, true));
  total_ = static_cast<int>(queue_.Entries().size());
  TRunButtons b = buttons_;
  b.start = b.reset = true;
  SetButtons(b);
  Changed();
}

void TRunControl::Cancel(size_t index) {
  auto& entries = queue_.Entries();
  if (index >= entries.size()) return;
  const TEntryState s = entries[index].state;
  if (s != TEntryState::Waiting && s != TEntryState::WaitingScheduled) return;
  queue_.Remove(index);
  if (current_ > static_cast<int>(index)) --current_;
  total_ = static_cast<int>(entries.size());
  if (total_ == completed_) {
    TRunButtons b = buttons_;
    b.start = b.reset = false;
    SetButtons(b);
  }
  Changed();
  Quieted();
}

// ---- start, pause, stop, reset

void TRunControl::Start() {
  if (!buttons_.start) return;
  if (!TConnectionSettings::CheckInternet(internet_, &dialogs_, state_.languageTable)) return;
  if (ReadSettingText(state_.folder, setting::kUpdate) == "0") {
    if (dialogs_.Ask(state_.languageTable.Lookup("170")) && OnUpdateDatabase) OnUpdateDatabase();
    return;
  }
  walk_.SetProxy(connection_.ReadProxy());
  if (buttons_.stop) {  // paused: resume
    SetButtons(run_state::kRunning);
    if (current_ >= 0) {
      RunEntry& e = CurrentEntry();
      e.state = TEntryState::UnderPromotion;
      e.lines[kStatusLine] = state_.languageTable.Lookup("136");
      Changed();
    }
    StartTimer();
    walk_.Schedule();
    return;
  }
  SetButtons(run_state::kRunning);
  ChooseNext();
}

void TRunControl::Pause() {
  if (!buttons_.pause) return;
  SetButtons(run_state::kPaused);
  if (current_ >= 0) {
    RunEntry& e = CurrentEntry();
    e.state = TEntryState::Paused;
    e.lines[kStatusLine] = state_.languageTable.Lookup("129");
    Changed();
  }
  StopTimer();
}

void TRunControl::Stop() {
  if (!buttons_.stop) return;
  StopCurrent();
}

void TRunControl::StopAll() {
  Stop();
  while (queue_.NextWaiting() >= 0) Cancel(static_cast<size_t>(queue_.NextWaiting()));
}

void TRunControl::Quieted() {
  if (walk_.LiveRequests() == 0 && OnQuiet) OnQuiet();
}

void TRunControl::StopCurrent() {
  if (OnTrayLook) OnTrayLook(false);
  StopTimer();
  ++completed_;
  if (current_ >= 0) {
    RunEntry& e = CurrentEntry();
    e.state = TEntryState::Stopped;
    e.lines[kStatusLine] = state_.languageTable.Lookup("131");
    Changed();
    CompletionActions(e);
  }
  scheduledRun_ = false;
  SetButtons(run_state::Stopped(total_ != completed_));
  walk_.AbortLive(404, state_.languageTable.Lookup("130"));
  if (current_ >= 0 && OnEntryEnded) OnEntryEnded(CurrentEntry());
  Quieted();
}

void TRunControl::Reset() {
  if (!buttons_.reset && (buttons_.start || buttons_.pause || buttons_.stop)) return;
  // Ends of requests still under way change nothing from here on.
  walk_.Abandon(state_.languageTable.Lookup("130"));
  StopTimer();
  queue_.Clear();
  walk_.Clear();
  current_ = -1;
  completed_ = total_ = 0;
  scheduledRun_ = false;
  SetButtons(run_state::kEmpty);
  Changed();
}

// ---- entries

void TRunControl::ChooseNext() {
  walk_.ForgetInFlight();
  const int next = queue_.NextWaiting();
  if (next < 0) return;
  current_ = next;
  RunEntry& e = CurrentEntry();
  // An entry whose dates, report or history could not be written is not sent at all: sent
  // and not recorded, it would be sent again by the next run.
  if (std::string problem = completion_.WriteProblem(e); !problem.empty()) {
    RefuseCurrent(problem);
    return;
  }
  scheduledRun_ = e.state == TEntryState::WaitingScheduled;
  if (OnTrayLook) OnTrayLook(scheduledRun_);
  e.state = TEntryState::UnderPromotion;
  e.lines[kStatusLine] = queue_.StatusText(TEntryState::UnderPromotion, scheduledRun_);
  e.ok = e.failed = e.timeout = 0;
  walk_.BeginEntry();
  Changed();
  StartTimer();
  walk_.Start(e.mode);
}

void TRunControl::RefuseCurrent(const std::string& problem) {
  // As a project file that cannot be read (OnFailed): the entry ends as Stop would end it,
  // here with nothing sent and nothing to record, and the run goes on with the next Start.
  dialogs_.Message(problem, TMsgDlgType::Error);
  ++completed_;
  RunEntry& e = CurrentEntry();
  e.state = TEntryState::Stopped;
  e.lines[kStatusLine] = state_.languageTable.Lookup("131");
  e.completionErrors.push_back(problem);
  Changed();
  scheduledRun_ = false;
  SetButtons(run_state::Stopped(total_ != completed_));
  if (OnEntryEnded) OnEntryEnded(e);
  Quieted();
}

void TRunControl::EndEntry() {
  ++completed_;
  RunEntry& e = CurrentEntry();
  e.state = TEntryState::Complete;
  e.lines[kStatusLine] = state_.languageTable.Lookup("106");
  Changed();
  CompletionActions(e);
  scheduledRun_ = false;
  if (OnTrayLook) OnTrayLook(false);
  if (total_ == completed_) {
    SetButtons(run_state::kFinished);
    StopTimer();
  }
  if (OnEntryEnded) OnEntryEnded(CurrentEntry());
  ChooseNext();
  Quieted();
}

void TRunControl::CompletionActions(RunEntry& entry) {
  if (!completion_.Write(entry, walk_.Rows(), scheduledRun_)) return;
  if (scheduledRun_ && OnScheduledListRebuild) OnScheduledListRebuild();
  if (state_.currentDomain == entry.domain &&
      state_.currentProjectKey == ProjectKeyOf(entry.project) && OnReloadHistory)
    OnReloadHistory();
}

// ---- the busy timer and the time-out scan

void TRunControl::StartTimer() {
  if (!timerRunning_ && OnBusyIndicator) OnBusyIndicator(true, frame_);
  timerRunning_ = true;
  if (ownTimer_) timer_.start();
}

void TRunControl::StopTimer() {
  if (timerRunning_ && OnBusyIndicator) OnBusyIndicator(false, frame_);
  timerRunning_ = false;
  timer_.stop();
}

void TRunControl::Tick() {
  if (!timerRunning_) return;
  frame_ = (frame_ + 1) % kBusyFrames;
  if (OnBusyIndicator) OnBusyIndicator(true, frame_);
  if (tickCount_ < kScanEvery) {
    ++tickCount_;
    return;
  }
  tickCount_ = 0;
  walk_.Scan();
}

}  // namespace qs
