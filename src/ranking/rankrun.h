// The ranking run: for every checked engine in list order, requests its result pages one
// after another through its own HTTP client (HttpRank), cleans each page with the engine's
// rules, marks the first ten results and reports each one that points to the checked URL
// as a position in the RankView model.
//
// One request at a time; the next one is started only from the handler of the previous
// one's completion, after the engine's pause between two of its requests. A run is active
// exactly while Stop is enabled (Running()).
//
// A keyed engine's $apikey is replaced by the user's key in the request only: every text the
// run shows or records (hit links, status lines, failure texts, the history) has it masked.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "base/appfolder.h"
#include "base/dialogs.h"
#include "base/event.h"
#include "base/langtable.h"
#include "net/httpcli.h"
#include "platform/internetconnection.h"
#include "ranking/rankenginelist.h"
#include "ranking/rankview.h"

namespace qs {

class TRankRun {
 public:
  // The choices of the depth field (RankPage).
  static constexpr std::array<std::string_view, 6> kDepthChoices = {"10",  "20",  "50",
                                                                    "100", "150", "200"};

  TRankRun(TAppFolder folder, const TLanguageTable& language, IDialogs& dialogs,
           IInternetConnection& connection, TRankEngineList& engines, TRankView& view);
  TRankRun(const TRankRun&) = delete;
  TRankRun& operator=(const TRankRun&) = delete;

  // The inputs: RankUrl, RankKey, RankPage.
  const std::string& RankUrl() const { return rankUrl_; }
  void SetRankUrl(std::string url) { rankUrl_ = std::move(url); }
  const std::string& RankKey() const { return rankKey_; }
  void SetRankKey(std::string keyword) { rankKey_ = std::move(keyword); }
  const std::string& RankPage() const { return rankPage_; }
  void SetRankPage(std::string depth) { rankPage_ = std::move(depth); }

  // StartRank: checks the connection and that an engine is checked, then runs.
  void Start();
  // StopRank: ends the run; a request in flight is aborted, and what it received is still
  // searched for hits. The engine being checked could not be checked ("stopped"), the checked
  // engines after it get a node saying they were not checked.
  void Stop();
  bool Running() const { return running_; }  // Stop enabled, Start disabled

  // Whether each engine's finished check (never one that could not check) is appended to the
  // ranking history of the project the checked URL belongs to (on by default).
  void SetRecordHistory(bool on) { recordHistory_ = on; }

  // The run's client, for the proxy settings.
  THttpCli& HttpRank() { return http_; }

  // The longest Retry-After (seconds) of a 429 or 503 answer that is waited for, once per
  // engine, before the page is asked again.
  static constexpr int kMaxRetryAfter = 60;
  // The random part of a pause: a number in [0, 1) (by default QRandomGenerator's).
  std::function<double()> PauseJitter;
  // How many milliseconds the run really waits for a pause of `ms` (by default `ms`); tests
  // shorten the pauses with it and see which were made.
  std::function<int(int ms)> PauseLength;

  // Start and Stop changed their enabled state.
  TEvent<> OnRunStateChange;
  // The run cannot go on and waits for Stop: a request could not be started, or the depth
  // is no whole number. The text is the failure's.
  TEvent<const std::string&> OnStall;
  // An engine's check was appended to the history file at `path`.
  TEvent<const std::string&> OnHistoryRecorded;

 private:
  enum class TStep { Requested, EngineDone, Waiting };

  void SetRunning(bool running);
  void NextEngine();
  TStep RequestPage();
  void DocData();
  void RequestDone(int error);
  void RecordCheck();
  std::string AnswerFailure(int error) const;
  bool WaitForRetry();
  void Pause(int ms);
  void PauseOver();
  void CouldNotCheck(const std::string& reason);
  void Stall(const std::string& text);
  void Abandon(const std::string& text);
  std::string Lookup(std::string_view key) const { return language_.Lookup(key); }

  TAppFolder folder_;
  const TLanguageTable& language_;
  IDialogs& dialogs_;
  IInternetConnection& connection_;
  TRankEngineList& engines_;
  TRankView& view_;
  THttpCli http_;
  QByteArray body_;
  QBuffer bodyStream_;

  std::string rankUrl_ = "http://";
  std::string rankKey_;
  std::string rankPage_ = "10";

  bool running_ = false;
  bool inFlight_ = false;  // a request of this run has been started and has not ended
  size_t engineIndex_ = 0;
  std::string engine_;        // the current engine's name
  size_t node_ = 0;           // its node in the view
  int page_ = 1;              // the page to request next
  long long pages_ = 0;       // pages per engine, from the depth
  std::string requestedUrl_;  // the page asked for, its API key masked
  std::string apiKey_;        // the current engine's key (empty when it needs none)
  bool recordHistory_ = true;
  QTimer pause_;          // the pause before the next request
  bool retried_ = false;  // the current engine's Retry-After was waited for
};

}  // namespace qs
