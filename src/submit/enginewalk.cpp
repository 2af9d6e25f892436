#include "submit/enginewalk.h"

#include <QBuffer>
#include <algorithm>

#include "base/clock.h"
#include "engines/enginecatalogue.h"
#include "net/httpcli.h"
#include "net/queuedcall.h"
#include "platform/regional.h"
#include "submit/classification.h"

namespace qs {

namespace {

// A scan runs every 1.7 s; the clients' own time-outs wait this much longer than Timeout.
constexpr int kClientSlackSeconds = 3;

}  // namespace

struct TEngineWalk::TLiveRequest {
  std::unique_ptr<THttpCli> client;
  size_t row = 0;
  uint64_t generation = 0;
  int status = 0;
  std::string text;
  bool sendsKey = false;  // the request carries an IndexNow key
  bool timedOut = false;  // aborted by a scan; the next scans pass it over
  QByteArray bodyBytes;
  QBuffer body;
};

TEngineWalk::TEngineWalk(TAppState& state, TEngineCatalogue& catalogue,
                         TConnectionSettings& connection, const RunQueue& queue)
    : state_(state),
      catalogue_(catalogue),
      connection_(connection),
      queue_(queue),
      builder_(state.folder) {}

TEngineWalk::~TEngineWalk() {
  alive_.reset();
  live_.clear();
}

void TEngineWalk::ClearRows() {
  rows_.clear();
  texts_.Clear();
  decidedWeight_ = 0;
  if (OnRowsCleared) OnRowsCleared();
}

void TEngineWalk::BeginEntry() {
  ++generation_;
  ClearRows();
  size_t records = 0;
  for (TSdfDataSet* t : {&catalogue_.EnginesTable, &catalogue_.CustomTable})
    if (t->Active()) records += static_cast<size_t>(std::max(0, t->RecordCount()));
  rows_.reserve(records);
}

void TEngineWalk::Start(DatabaseMode mode) {
  for (TSdfDataSet* t : {&catalogue_.EnginesTable, &catalogue_.CustomTable})
    if (t->Active()) t->First();
  walkTable_ = mode == DatabaseMode::CustomOnly ? TWalkTable::Custom : TWalkTable::Main;
  Schedule();
}

void TEngineWalk::Schedule() {
  if (stepPending_) return;
  stepPending_ = true;
  QueueCall(alive_, [this] {
    stepPending_ = false;
    Step();
  });
}

void TEngineWalk::Clear() {
  ClearRows();
  inFlight_ = 0;
  walkTable_ = TWalkTable::Done;
}

void TEngineWalk::AbortLive(int status, const std::string& text) {
  AbortWhere(status, text, false);
}

void TEngineWalk::Abandon(const std::string& text) {
  ++generation_;
  AbortWhere(404, text, true);
}

void TEngineWalk::AbortWhere(int status, const std::string& text, bool everyGeneration) {
  // Abort() queues each request's end; collect first, the list does not change here.
  std::vector<TLiveRequest*> targets;
  for (auto& r : live_)
    if (everyGeneration || r->generation == generation_) targets.push_back(r.get());
  for (TLiveRequest* r : targets) {
    r->status = status;
    r->text = text;
    r->client->Abort();
  }
}

void TEngineWalk::Step() {
  RunEntry* entry = CurrentEntry ? CurrentEntry() : nullptr;
  if (!Active || !Active() || !entry) return;
  if (inFlight_ >= connection_.Ports().Value()) return;  // the next answer resumes the walk
  if (walkTable_ == TWalkTable::Main &&
      (!catalogue_.EnginesTable.Active() || catalogue_.EnginesTable.Eof())) {
    walkTable_ =
        entry->mode == DatabaseMode::MainThenCustom ? TWalkTable::Custom : TWalkTable::Done;
  }
  if (walkTable_ == TWalkTable::Custom &&
      (!catalogue_.CustomTable.Active() || catalogue_.CustomTable.Eof())) {
    walkTable_ = TWalkTable::Done;
  }
  if (walkTable_ == TWalkTable::Done) {
    if (inFlight_ == 0 && OnWalked) OnWalked();
    return;
  }
  try {
    if (walkTable_ == TWalkTable::Main)
      VisitRecord(catalogue_.EnginesTable, TEngineTable::Main);
    else
      VisitRecord(catalogue_.CustomTable, TEngineTable::Custom);
  } catch (const std::exception& x) {
    if (OnFailed) OnFailed(x);
    return;
  }
  Schedule();
}

void TEngineWalk::VisitRecord(TSdfDataSet& table, TEngineTable from) {
  const RunEntry& e = *CurrentEntry();
  auto column = [&](std::string_view name) {
    const int i = table.FieldIndex(name);
    return i < 0 ? std::string() : table.Fields(i).AsString();
  };
  const std::string type = column("enginetype");
  if (!IsVisited(e.lines[kKindsLine], type)) {
    table.Next();
    return;
  }
  const int64_t now = clock::NowMSecs();
  const TStamp& stamp = StampOf(now);
  ActivityRow row;
  row.engine = column("e_name");
  row.url = column("e_url");
  row.type = texts_.Intern(type);
  row.count = texts_.Intern(column("e_count"));
  row.startTime = stamp.time;
  row.date = stamp.dateTime;
  row.started = now;
  rows_.push_back(std::move(row));
  const size_t index = rows_.size() - 1;
  if (OnRowAdded) OnRowAdded(index);
  TBuiltRequest request;
  try {
    request = builder_.Build(e.domain, e.project, table, from, stamp.date);
  } catch (...) {
    table.Next();
    throw;
  }
  table.Next();
  if (!request.due) {
    rows_[index].result = texts_.Intern(state_.languageTable.Lookup("135"));
    rows_[index].image = TRowImage::Skipped;
    decidedWeight_ += RowCount(rows_[index].count);
    if (OnRowDecided) OnRowDecided(index);
    return;
  }
  Send(index, request);
}

void TEngineWalk::Send(size_t row, const TBuiltRequest& request) {
  ++inFlight_;
  auto live = std::make_unique<TLiveRequest>();
  TLiveRequest* r = live.get();
  r->row = row;
  r->generation = generation_;
  r->sendsKey = request.sendsKey;
  r->client = std::make_unique<THttpCli>();
  THttpCli& cli = *r->client;
  cli.SetTag(static_cast<int>(row));
  TConnectionSettings::ApplyProxyTo(proxy_, cli);
  // The client's own time-outs run a little longer than the scan's deadline, so while the
  // run is active the scan ends a late request as the run always did; they end what the scan
  // does not reach: a request left under way while the run is paused, or after it stopped.
  TConnectionSettings::ApplyTimeoutsTo(connection_.Timeout().Value() + kClientSlackSeconds, cli);
  cli.SetURL(request.url);
  cli.SetReference(request.referrer);
  cli.OnHeaderEnd = [this, r](THttpCli& c) { HeaderEnd(*r, c); };
  cli.OnRequestDone = [this, r](THttpCli& c, THttpRequest, int error) {
    // An abort is the walk's own (at the header's end, Stop, the scan), which set the result
    // itself.
    if (r->status == 0 && error != 0 && error != http_error::kAborted) {
      if (error == socket_error::kTimedOut) {
        r->status = 408;
        r->text = state_.languageTable.Lookup("128") + " (" + c.ReasonPhrase() + ")";
      } else if (error != socket_error::kHostNotFound) {
        // A request that failed before its answer header stays a request without an answer
        // (status 0, Failed); its row tells why (a refused connection, a TLS failure, an
        // answer that is no HTTP) instead of "Could not resolve to host", which is kept for
        // the host that could not be resolved.
        r->text = c.ReasonPhrase();
      }
    }
    RequestDone(r);
  };
  rows_[row].image = TRowImage::UnderWay;
  live_.push_back(std::move(live));
  try {
    if (request.post) {
      r->bodyBytes = QByteArray(request.body.data(), static_cast<qsizetype>(request.body.size()));
      r->body.setBuffer(&r->bodyBytes);
      r->body.open(QIODevice::ReadOnly);
      cli.SetSendStream(&r->body);
      cli.Post();
    } else {
      cli.Get();
    }
  } catch (const THttpCliError&) {
    // Never started, so no end will come: it ends here as a request without an answer.
    live_.pop_back();
    --inFlight_;
    Classify(row, 0, {});
  }
}

void TEngineWalk::HeaderEnd(TLiveRequest& request, THttpCli& client) {
  TRequestResult r =
      HeaderEndResult(client.StatusCode(), client.ReasonPhrase(), state_.languageTable);
  if (request.sendsKey) r = WithIndexNowHint(std::move(r), state_.languageTable);
  request.status = r.status;
  request.text = r.text;
  client.Abort();
}

void TEngineWalk::RequestDone(TLiveRequest* request) {
  std::unique_ptr<TLiveRequest> held;
  for (auto it = live_.begin(); it != live_.end(); ++it) {
    if (it->get() == request) {
      held = std::move(*it);
      live_.erase(it);
      break;
    }
  }
  if (!held) return;
  if (held->generation != generation_) {  // an earlier entry's request, or one Reset left
    if (OnRequestEnded) OnRequestEnded();
    return;
  }
  --inFlight_;
  Classify(held->row, held->status, std::move(held->text));
  // `held` frees the client here, inside its own request-done event, which it allows.
  Schedule();
  if (OnRequestEnded) OnRequestEnded();
}

void TEngineWalk::Classify(size_t index, int status, std::string text) {
  RunEntry* entry = CurrentEntry ? CurrentEntry() : nullptr;
  if (!entry || index >= rows_.size()) return;
  RunEntry& e = *entry;
  ActivityRow& row = rows_[index];
  const long long count = RowCount(row.count);
  decidedWeight_ += count;
  switch (ClassOf(status)) {
    case TResultClass::Ok:
      row.image = TRowImage::Ok;
      e.ok += count;
      e.lines[kOkLine] = queue_.OkLine(e.ok);
      break;
    case TResultClass::Timeout:
      row.image = TRowImage::TimedOut;
      e.timeout += count;
      e.lines[kTimeoutLine] = queue_.TimeoutLine(e.timeout);
      break;
    case TResultClass::Failed:
      row.image = TRowImage::Failed;
      e.failed += count;
      e.lines[kFailedLine] = queue_.FailedLine(e.failed);
      break;
  }
  if (status == 0 && text.empty()) text = state_.languageTable.Lookup("132");
  row.result = texts_.Intern(text);
  if (OnRowDecided) OnRowDecided(index);
  if (OnEntryChanged) OnEntryChanged();
}

const TEngineWalk::TStamp& TEngineWalk::StampOf(int64_t msecs) {
  const int64_t second = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
  const QLocale locale;
  if (second != stamp_.second || !(locale == stamp_.locale)) {
    // The formats have no field finer than a second.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(msecs);
    const std::string time = regional::FormatTime(moment.time());
    stamp_.second = second;
    stamp_.locale = locale;
    stamp_.date = moment.date();
    stamp_.time = TSharedText(time);
    stamp_.dateTime = TSharedText(regional::FormatDate(moment.date()) + " " + time);
  }
  return stamp_;
}

void TEngineWalk::Scan() {
  // Rows keep the whole moment they were made, so a request under way across midnight
  // reaches its deadline like any other.
  //
  // Every overdue request is aborted at once, not the first one alone. One a scan made a
  // late request wait 1.7 s for each overdue request before it: with many stalled engines
  // and few ports, requests outlived the time-out by half a minute or more, the ports they
  // held stayed blocked as long, and the run took twice its length. Aborting all of them
  // costs nothing more, since each abort only queues the request's end.
  const int64_t now = clock::NowMSecs();
  const int64_t timeout = connection_.Timeout().Value();
  std::vector<TLiveRequest*> overdue;
  for (auto& r : live_) {
    if (r->generation != generation_ || r->timedOut || r->row >= rows_.size()) continue;
    if (rows_[r->row].started + timeout * 1000 < now) overdue.push_back(r.get());
  }
  for (TLiveRequest* r : overdue) {
    r->timedOut = true;
    r->status = 408;
    r->text = state_.languageTable.Lookup("128");
    r->client->Abort();
  }
}

}  // namespace qs
