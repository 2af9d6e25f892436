// The walk over the engine tables for the run's current entry: one record per event-loop
// turn, a row for every visited record, a request for every record that is due with at most
// Ports requests in flight, and each answer classified into its row and the entry's sums.
//
// Its one owner, the run control, says when an entry begins, starts and stops it, and learns
// through the hooks below what it did; the walk itself never changes the run's state.
#pragma once

#include <QDate>
#include <QLocale>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/appstate.h"
#include "net/connectionsettings.h"
#include "submit/requestbuilder.h"
#include "submit/runqueue.h"

namespace qs {

class TEngineCatalogue;
class THttpCli;
class TSdfDataSet;

class TEngineWalk {
 public:
  TEngineWalk(TAppState& state, TEngineCatalogue& catalogue, TConnectionSettings& connection,
              const RunQueue& queue);
  ~TEngineWalk();
  TEngineWalk(const TEngineWalk&) = delete;
  TEngineWalk& operator=(const TEngineWalk&) = delete;

  // The proxy of the requests sent from here on.
  void SetProxy(TProxyValues proxy) { proxy_ = std::move(proxy); }
  // The requests still under way no longer count against Ports.
  void ForgetInFlight() { inFlight_ = 0; }
  // A new entry: the ends of requests still under way change nothing from here on, the rows
  // go, and room is taken at once for a row per record (the rows are then never copied to a
  // larger place while the run grows; memory not written to is not used).
  void BeginEntry();
  // The tables to their first records, the walk to the first table `mode` walks, and the
  // first step asked for.
  void Start(DatabaseMode mode);
  // Asks the event loop for the next step; one is asked for at a time.
  void Schedule();
  // Aborts every request of this entry with `status` and `text` as its result.
  void AbortLive(int status, const std::string& text);
  // Every request under way is aborted and its end will change nothing.
  void Abandon(const std::string& text);
  // No rows, nothing in flight, no table left to walk.
  void Clear();
  // The time-out scan: every request of this entry older than the time-out is aborted as
  // timed out (408).
  void Scan();

  const std::vector<ActivityRow>& Rows() const { return rows_; }
  int InFlight() const { return inFlight_; }
  int LiveRequests() const { return static_cast<int>(live_.size()); }
  long long DecidedWeight() const { return decidedWeight_; }

  // ---- hooks, set by the owner
  // The entry being walked, none while there is none.
  std::function<RunEntry*()> CurrentEntry;
  // The run is under way (neither paused nor stopped): the walk takes its next record.
  std::function<bool()> Active;
  std::function<void()> OnRowsCleared;
  std::function<void(size_t)> OnRowAdded;
  std::function<void(size_t)> OnRowDecided;
  std::function<void()> OnEntryChanged;  // the entry's sums and lines
  // Every record is visited and every answer is in.
  std::function<void()> OnWalked;
  // A record could not be visited (a project file that cannot be read).
  std::function<void(const std::exception&)> OnFailed;
  // A request ended; there may be none under way now.
  std::function<void()> OnRequestEnded;

 private:
  struct TLiveRequest;
  enum class TWalkTable { Main, Custom, Done };
  // The date and time texts of one second: made once for all rows made in that second.
  struct TStamp {
    int64_t second = INT64_MIN;
    QLocale locale;
    QDate date;
    TSharedText dateTime, time;
  };
  const TStamp& StampOf(int64_t msecs);

  void ClearRows();
  void Step();
  void VisitRecord(TSdfDataSet& table, TEngineTable from);
  void Send(size_t row, const TBuiltRequest& request);
  void HeaderEnd(TLiveRequest& request, THttpCli& client);
  void RequestDone(TLiveRequest* request);
  void Classify(size_t row, int status, std::string text);
  void AbortWhere(int status, const std::string& text, bool everyGeneration);

  TAppState& state_;
  TEngineCatalogue& catalogue_;
  TConnectionSettings& connection_;
  const RunQueue& queue_;
  TRequestBuilder builder_;
  TProxyValues proxy_;

  std::vector<ActivityRow> rows_;
  TTextPool texts_;  // the texts rows share
  TStamp stamp_;
  std::list<std::unique_ptr<TLiveRequest>> live_;  // in the order they were started
  int inFlight_ = 0;
  long long decidedWeight_ = 0;
  // Raised for every new entry and by Abandon: the end of a request of an earlier generation
  // changes nothing but the live list.
  uint64_t generation_ = 0;
  TWalkTable walkTable_ = TWalkTable::Done;
  bool stepPending_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qs
