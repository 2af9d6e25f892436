// The automatic submitter: the run queue's commands (enqueue, cancel, start, pause, stop,
// reset), the run's states and the busy timer. The walk over the engine tables, with its
// requests and their classification, is TEngineWalk (enginewalk.h); the writes at an entry's
// end are TEntryCompletion (entrycompletion.h).
//
// Everything runs on the event loop's thread. The walk takes one record per event-loop
// turn, so answers and commands are handled between any two records.
#pragma once

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "base/event.h"
#include "net/connectionsettings.h"
#include "reports/reportsettings.h"
#include "submit/enginewalk.h"
#include "submit/entrycompletion.h"
#include "submit/runqueue.h"

namespace qs {

class TEngineCatalogue;
class IInternetConnection;

// The four buttons of the Submit view; they are also the run's state.
struct TRunButtons {
  bool start = false, pause = false, stop = false, reset = false;
  bool operator==(const TRunButtons&) const = default;
};

// The run's states, as its buttons show them. Queuing an entry also enables Start and Reset
// in whatever state the run is.
namespace run_state {
inline constexpr TRunButtons kEmpty{};  // nothing queued, or Reset
inline constexpr TRunButtons kRunning{false, true, true, false};
inline constexpr TRunButtons kPaused{true, false, true, false};
inline constexpr TRunButtons kFinished{false, false, false, true};  // every entry ended
// Stopped: Start goes on with the entries still waiting; Reset empties the queue.
constexpr TRunButtons Stopped(bool entriesWaiting) {
  return {entriesWaiting, false, false, true};
}
}  // namespace run_state

class TRunControl {
 public:
  TRunControl(TAppState& state, const TReportSettings& report, TEngineCatalogue& catalogue,
              TConnectionSettings& connection, IDialogs& dialogs, IInternetConnection& internet);
  ~TRunControl();
  TRunControl(const TRunControl&) = delete;
  TRunControl& operator=(const TRunControl&) = delete;

  // ---- commands
  // "Add Checked Projects": the checked projects of `domain`, in list order. A project
  // whose URL cannot be submitted (UrlProblem) is passed over with a message naming it. A
  // stored value that cannot be read throws; entries made before it stay queued.
  void AddChecked(const std::string& domain, const std::vector<std::string>& projects,
                  const std::function<bool(const std::string&)>& checked);
  // The scheduler's enqueue of one project (its own checks come first). A project whose URL
  // cannot be submitted throws ConversionError with UnqueueableText and is not queued.
  void AddScheduled(const std::string& domain, const std::string& project);
  // The message that a project is not submitted and why, when its stored URL cannot be
  // (UrlProblem); an empty text when it can.
  std::string UnqueueableText(const std::string& domain, const std::string& project) const;
  // The cancel link of a waiting entry; entries in other states are left alone.
  void Cancel(size_t index);
  void Start();
  void Pause();
  void Stop();
  // Stop, then every entry still waiting is taken off the queue: an interrupted command
  // sends nothing more, and the stopped entry's history and report are written.
  void StopAll();
  void Reset();

  // One 100 ms tick of the busy timer: the next frame, and every 17th tick the time-out
  // scan. Does nothing while the timer is stopped.
  void Tick();
  // Tests drive the ticks themselves: the timer is then only switched on and off.
  void SetOwnTimer(bool own) { ownTimer_ = own; }
  bool TimerRunning() const { return timerRunning_; }

  // ---- observable state
  const RunQueue& Queue() const { return queue_; }
  const std::vector<ActivityRow>& Rows() const { return walk_.Rows(); }
  const TRunButtons& Buttons() const { return buttons_; }
  int Total() const { return total_; }
  int Completed() const { return completed_; }
  int InFlight() const { return walk_.InFlight(); }
  int LiveRequests() const { return walk_.LiveRequests(); }
  int Current() const { return current_; }
  bool ScheduledRun() const { return scheduledRun_; }
  bool Active() const { return !buttons_.start && buttons_.pause; }
  // Every queued entry has ended and no request is under way.
  bool Idle() const { return total_ == completed_ && walk_.LiveRequests() == 0; }
  // The weight (`e_count`) of the current entry's rows decided so far, skipped rows included:
  // it reaches the entry's expected total when every visited record is decided.
  long long DecidedWeight() const { return walk_.DecidedWeight(); }
  // While an entry is under promotion or paused: its node's text, then the decided weight
  // against the expected total ("site.com [Index]: 120 / 306"); otherwise empty.
  std::string ProgressText() const;

  // ---- events
  TEvent<> OnQueueChanged;  // entries or their lines changed
  TEvent<> OnRowsCleared;   // a new entry began, or Reset
  TEvent<size_t> OnRowAdded;
  TEvent<size_t> OnRowDecided;  // its Result was set (skipped or classified)
  TEvent<> OnButtonsChanged;
  TEvent<const RunEntry&> OnEntryEnded;  // after its completion actions
  TEvent<const std::string&> OnReportWritten;
  TEvent<> OnUpdateDatabase;        // Yes to "Your database needs to be updated"
  TEvent<> OnScheduledListRebuild;  // a scheduled entry ended
  TEvent<> OnReloadHistory;         // the open project's history has a new line
  TEvent<bool> OnTrayLook;
  TEvent<bool, int> OnBusyIndicator;
  // No request is under way: the last one ended, or an entry ended, stopped or was taken off
  // the queue with none. Idle() may then hold.
  TEvent<> OnQuiet;
  // Called before each write of an entry's end (see TEntryCompletion); false ends the
  // completion there, as if the process had been killed at that moment. For tests.
  std::function<bool(TCompletionStep)> OnCompletionStep;

 private:
  RunEntry& CurrentEntry() { return queue_.Entries()[static_cast<size_t>(current_)]; }
  void SetButtons(TRunButtons b);
  void ChooseNext();
  void EndEntry();
  // Ends the current entry unsent, for `problem`, and stops the run.
  void RefuseCurrent(const std::string& problem);
  void Quieted();
  void CompletionActions(RunEntry& entry);
  void StopCurrent();
  void StartTimer();
  void StopTimer();
  void Changed();

  TAppState& state_;
  TConnectionSettings& connection_;
  IDialogs& dialogs_;
  IInternetConnection& internet_;
  RunQueue queue_;
  TEngineWalk walk_;
  TEntryCompletion completion_;

  TRunButtons buttons_;
  int total_ = 0, completed_ = 0, current_ = -1;
  bool scheduledRun_ = false;

  QTimer timer_;
  bool ownTimer_ = true;
  bool timerRunning_ = false;
  int tickCount_ = 0;
  int frame_ = 0;
};

}  // namespace qs
