#include "ranking/rankrun.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "base/clock.h"
#include "base/errors.h"
#include "base/text.h"
#include "net/connectionsettings.h"
#include "net/receivelimits.h"
#include "net/wsocket.h"
#include "ranking/rankengine.h"
#include "ranking/rankhistory.h"
#include "ranking/rankkeys.h"
#include "ranking/rankpage.h"
#include "ranking/zparser.h"

namespace qs {

TRankRun::TRankRun(TAppFolder folder, const TLanguageTable& language, IDialogs& dialogs,
                   IInternetConnection& connection, TRankEngineList& engines, TRankView& view)
    : folder_(std::move(folder)),
      language_(language),
      dialogs_(dialogs),
      connection_(connection),
      engines_(engines),
      view_(view) {
  http_.SetRcvdStreamLimit(receive_limit::kRankPage);
  http_.OnDocData = [this](THttpCli&, const char*, int) { DocData(); };
  http_.OnRequestDone = [this](THttpCli&, THttpRequest, int error) { RequestDone(error); };
  pause_.setSingleShot(true);
  pause_.setTimerType(Qt::PreciseTimer);  // a pause never ends early
  QObject::connect(&pause_, &QTimer::timeout, [this] { PauseOver(); });
}

void TRankRun::SetRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  if (OnRunStateChange) OnRunStateChange();
}

void TRankRun::Start() {
  // A stopped request whose end has not arrived yet still owns the client.
  if (running_ || inFlight_) return;
  if (!TConnectionSettings::CheckInternet(connection_, &dialogs_, language_)) return;
  if (!engines_.AnyChecked()) {
    dialogs_.Message(Lookup("norank"), TMsgDlgType::Error);
    return;
  }
  SetRunning(true);
  view_.Clear();
  engineIndex_ = 0;
  try {
    NextEngine();
  } catch (const std::exception& e) {
    Abandon(e.what());
  }
}

void TRankRun::Stop() {
  if (!running_) return;
  // The nodes say how the run ended before anyone hears that it did.
  if (node_ < view_.Nodes().size() && view_.Nodes()[node_].state == TRankCheckState::Pending)
    CouldNotCheck(Lookup("rankstopped"));
  for (int next = engines_.NextChecked(engineIndex_ + 1); next >= 0;
       next = engines_.NextChecked(static_cast<size_t>(next) + 1)) {
    // An engine that was never asked has no depth searched to show.
    const size_t node =
        view_.AddNode(engines_.Name(static_cast<size_t>(next)), Lookup("381"), "", Lookup("383"));
    view_.Conclude(node, TRankCheckState::NotChecked, Lookup("ranknotchecked"));
  }
  SetRunning(false);
  pause_.stop();
  if (inFlight_) http_.Abort();
}

void TRankRun::NextEngine() {
  for (;;) {
    page_ = 1;
    if (!running_) return;
    const int next = engines_.NextChecked(engineIndex_);
    if (next < 0) {
      SetRunning(false);
      return;
    }
    engineIndex_ = static_cast<size_t>(next);
    engine_ = engines_.Name(engineIndex_);
    node_ = view_.AddNode(engine_, Lookup("381"), Lookup("382"), Lookup("383"));
    retried_ = false;
    if (RequestPage() != TStep::EngineDone) return;
    ++engineIndex_;
  }
}

TRankRun::TStep TRankRun::RequestPage() {
  try {
    pages_ = WholeNumber(rankPage_) / 10;
  } catch (const ConversionError& e) {
    dialogs_.Message(e.what(), TMsgDlgType::Error);
    Stall(e.what());
    return TStep::Waiting;
  }
  if (pages_ < page_) {
    view_.Conclude(node_, TRankCheckState::Finished, Lookup("384"));
    return TStep::EngineDone;
  }

  const TRankEngine engine = ReadRankEngine(folder_, engine_);
  // A keyed engine without its key is not asked (the engine list offers no check mark for
  // it; a key removed since is caught here).
  apiKey_.clear();
  if (NeedsApiKey(engine.url)) {
    apiKey_ = ReadRankKey(folder_, engine_);
    if (!IsApiKey(apiKey_)) {
      apiKey_.clear();
      CouldNotCheck(Lookup("rankneedskey"));
      return TStep::EngineDone;
    }
  }
  // The key first, into the template only: a keyword that reads "$apikey" stays a keyword.
  std::string url = InsertApiKey(engine.url, apiKey_);
  const std::string keyword = ReplaceAll(rankKey_, " ", "+");
  url = ReplaceAll(url, "$keyword", keyword);
  const std::string expression = ReplaceAll(engine.page, "$curpage", std::to_string(page_));
  url = ReplaceAll(url, "$page", PageExpressionValue(expression));
  view_.SetDepth(node_, Lookup("385") + std::to_string(page_ * 10) + "</b>");

  bodyStream_.close();
  body_.clear();
  bodyStream_.setBuffer(&body_);
  bodyStream_.open(QIODevice::WriteOnly);
  http_.SetRcvdStream(&bodyStream_);
  http_.SetURL(url);
  // The address the hits link to, shown in the tree and the command line's output and kept in
  // the history: with the key masked.
  requestedUrl_ = MaskApiKey(url, apiKey_);
  view_.SetStatus(node_, Lookup("380"));
  try {
    inFlight_ = true;
    http_.Get();
  } catch (const THttpCliError& e) {
    inFlight_ = false;
    CouldNotCheck(e.what());
    Stall(e.what());
    return TStep::Waiting;
  }
  return TStep::Requested;
}

void TRankRun::DocData() {
  if (!inFlight_ || !running_) return;  // after Stop the status says "stopped"
  view_.SetStatus(node_, Lookup("387") + std::to_string(http_.RcvdCount()));
}

void TRankRun::RequestDone(int error) {
  if (!inFlight_) return;  // a request the run did not start
  inFlight_ = false;
  bodyStream_.close();
  // After Stop the engine already reads "stopped": what the aborted request brought is still
  // searched for hits, and nothing more happens.
  std::string failure = running_ ? AnswerFailure(error) : std::string();
  try {
    ++page_;
    const int received = page_ - 1;
    std::string page = JoinPageLines(std::string_view(body_.constData(), body_.size()));
    body_.clear();
    if (running_ && WaitForRetry()) return;
    const TRankEngine engine = ReadRankEngine(folder_, engine_);
    CleanPage(page, engine.remove, engine.replace);
    const TMarkedPage marked = MarkResults(page, engine.search);
    for (int n : MatchResults(marked, rankUrl_))
      view_.AddHit(node_, (received - 1) * kResultsPerPage + n, requestedUrl_, Lookup("386"));
    if (!running_) return;

    // A result page lists results, so a page without one marker is no result page: a block, a
    // consent or captcha page, or markup that changed. This holds for the last page too: one
    // that lists fewer than ten results is a good page as long as it lists one. (A keyword
    // with no results at all reads as "could not check" too: nothing tells it from a block.)
    if (failure.empty() && marked.marks.empty()) failure = Lookup("rankblocked");
    if (!failure.empty()) {
      // The engine's check cannot become known any more: the run goes on with the next
      // engine rather than asking a refusing engine for more pages.
      CouldNotCheck(failure);
      ++engineIndex_;
      NextEngine();
    } else if (pages_ < page_) {
      ++engineIndex_;
      view_.Conclude(node_, TRankCheckState::Finished, Lookup("384"));
      RecordCheck();
      NextEngine();
    } else {
      // Engines turn away clients that ask fast: a pause of the engine's delay and a random
      // part of up to half of it before its next page.
      const double jitter =
          PauseJitter ? PauseJitter() : QRandomGenerator::global()->generateDouble();
      Pause(static_cast<int>(std::lround(engine.delay * (1 + jitter / 2) * 1000)));
    }
  } catch (const std::exception& e) {
    Abandon(e.what());
  }
}

// A 429 or 503 answer that says when to ask again, within kMaxRetryAfter seconds, is waited
// for once per engine and the page asked again. Another one after that, or one that asks for a
// longer wait, leaves the check unknown ("rate limited").
bool TRankRun::WaitForRetry() {
  const int status = http_.StatusCode();
  if (status != 429 && status != 503) return false;
  std::optional<long long> seconds;
  for (const std::string& line : http_.RcvdHeader()) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos ||
        !EqualsIgnoreCase(TrimBlanks(line.substr(0, colon)), "Retry-After"))
      continue;
    try {
      seconds = WholeNumber(TrimBlanks(line.substr(colon + 1)));
    } catch (const ConversionError&) {
      seconds = kMaxRetryAfter + 1;  // a date: farther off than is waited for
    }
  }
  if (!seconds) return false;
  if (retried_ || *seconds < 0 || *seconds > kMaxRetryAfter) {
    CouldNotCheck(Lookup("rankratelimited"));
    ++engineIndex_;
    NextEngine();
    return true;
  }
  retried_ = true;
  --page_;  // the same page again
  Pause(static_cast<int>(*seconds * 1000));
  return true;
}

void TRankRun::Pause(int ms) {
  const long long seconds = (ms + 999) / 1000;
  view_.SetStatus(node_, Lookup("rankwait") + " " + std::to_string(seconds) + " s</b>");
  if (!running_) return;  // stopped by someone who saw the status
  pause_.start(PauseLength ? PauseLength(ms) : ms);
}

void TRankRun::PauseOver() {
  if (!running_) return;
  try {
    if (RequestPage() == TStep::EngineDone) {
      ++engineIndex_;
      NextEngine();
    }
  } catch (const std::exception& e) {
    Abandon(e.what());
  }
}

// Why the answer that just ended tells nothing about the position, or nothing when it is a
// page to search: the client's failure text, no answer at all, or a status other than 2xx.
std::string TRankRun::AnswerFailure(int error) const {
  const int status = http_.StatusCode();
  if (error >= socket_error::kAccess)
    return SocketErrorDesc(error) + " (Error #" + std::to_string(error) + ")";
  // The client's own failures end with its text in place of the reason phrase (and with 404
  // when no answer came at all).
  if (error != 0 || (status == 404 && http_.RcvdHeader().empty()))
    return http_.ReasonPhrase().empty() ? "Error #" + std::to_string(error) : http_.ReasonPhrase();
  if (status == 0) return Lookup("ranknoanswer");
  if (status < 200 || status > 299) return "HTTP " + std::to_string(status);
  return {};
}

void TRankRun::CouldNotCheck(const std::string& reason) {
  view_.Conclude(node_, TRankCheckState::Unknown,
                 Lookup("rankcouldnot") + " " + MaskApiKey(reason, apiKey_) + "</b>");
}

// The history keeps what a check found; only a finished check comes here. One that could not
// check said nothing about the position and is not recorded as "not found".
void TRankRun::RecordCheck() {
  if (!recordHistory_) return;
  const std::string path = RankHistoryPathFor(folder_, rankUrl_);
  if (path.empty()) return;
  const TRankNode& node = view_.Nodes()[node_];
  TRankCheck check;
  check.when = clock::Now();
  check.engine = engine_;
  check.keyword = rankKey_;
  check.depth = static_cast<int>(pages_ * kResultsPerPage);
  std::vector<const TRankHit*> hits;
  for (const TRankHit& hit : node.hits) hits.push_back(&hit);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const TRankHit* a, const TRankHit* b) { return a->position < b->position; });
  for (const TRankHit* hit : hits) check.positions.push_back(hit->position);
  if (!hits.empty()) check.resultUrl = hits.front()->url;
  try {
    AppendRankChecks(path, {check});
  } catch (const IoError& e) {
    // The check itself went well; the run goes on and the user learns what was not kept.
    dialogs_.Message(e.what(), TMsgDlgType::Error);
    return;
  }
  if (OnHistoryRecorded) OnHistoryRecorded(path);
}

void TRankRun::Stall(const std::string& text) {
  if (OnStall) OnStall(MaskApiKey(text, apiKey_));
}

// A failure that is no network failure (the ranking file cannot be read): shown, and the
// run ends as if Stop had been pressed.
void TRankRun::Abandon(const std::string& raw) {
  const std::string text = MaskApiKey(raw, apiKey_);
  dialogs_.Message(text, TMsgDlgType::Error);
  if (node_ < view_.Nodes().size() && view_.Nodes()[node_].state == TRankCheckState::Pending)
    CouldNotCheck(text);
  Stop();
}

}  // namespace qs
