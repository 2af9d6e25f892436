// One IndexNow run for a domain, for the command line, the window and the scheduler alike:
// find which of the domain's pages are new, changed or deleted, then send those (or, asked
// for all, every page) to the first endpoint with fallbacks, one request per host, keeping
// every answer in the domain's ledger.
#pragma once

#include <QDateTime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/appfolder.h"
#include "base/event.h"
#include "base/langtable.h"
#include "indexnow/changefinder.h"
#include "indexnow/changeledger.h"
#include "indexnow/indexnowsender.h"
#include "indexnow/indexnowsettings.h"

namespace qs {

struct TIndexNowOptions {
  bool all = false;               // every page not within its cooldown, changed or not
  bool dryRun = false;            // find the changes, send nothing
  std::vector<std::string> urls;  // only these (of the domain); empty: every project's
};

// A page the check found worth telling.
struct TPageChange {
  enum class TKind { New, Changed, Deleted, Redirected, Failed, Cooldown };
  TKind kind = TKind::New;
  std::string url;
  std::string detail;  // Redirected: the target; Failed: why; Cooldown: when it may go again
  bool cut = false;    // the page was longer than its fingerprint reads
};

struct TIndexNowResult {
  std::string problem;  // why nothing was checked or sent; empty otherwise
  int due = 0;          // URLs that were to be sent
  int accepted = 0;     // of them, taken by an endpoint
  bool refused = false;
  bool stopped = false;
  bool dryRun = false;
  // Everything due was taken, or nothing was due, or nothing was to be sent (and no problem
  // stopped the run).
  bool Ok() const { return problem.empty() && !refused && !stopped && (dryRun || accepted == due); }
};

// What the domain's ledger holds of the last answer for `url`, for the project editor: the
// answer, its endpoint, when the page was last taken, and the hint; empty when no request
// carried it yet (or the ledger cannot be read). `problem` tells whether the answer was
// anything but 200 or 202.
std::string LastIndexNowAnswer(const TAppFolder& folder, const std::string& domain,
                               const std::string& url, const TLanguageTable& table,
                               bool* problem = nullptr);

// The lines the command prints and the scheduler logs.
std::string PageChangeLine(const TPageChange& change);
std::string IndexNowAnswerLine(const TIndexNowAnswer& answer);

class TIndexNowRun {
 public:
  TIndexNowRun(const TAppFolder& folder, const TLanguageTable& language);
  ~TIndexNowRun();
  TIndexNowRun(const TIndexNowRun&) = delete;
  TIndexNowRun& operator=(const TIndexNowRun&) = delete;

  // Tests shorten the waits and the page size.
  void SetTiming(const TIndexNowSender::TTiming& timing) { timing_ = timing; }
  void SetMaxPageBytes(int64_t bytes) { finder_.SetMaxPageBytes(bytes); }

  // Reads the settings, the domain's key, its pages and its ledger, then starts. Gives false
  // (and no events) when a named URL is not of the domain: `problem` says which. Any other
  // reason not to go on comes as OnDone. Throws what the store throws.
  bool Start(const std::string& domain, const TIndexNowOptions& options, std::string& problem);
  void Stop();
  bool Running() const { return running_; }

  TEvent<const std::string&> OnWarning;
  TEvent<int, int> OnProgress;  // pages checked, of how many
  TEvent<const TPageChange&> OnPageChange;
  TEvent<const TIndexNowAnswer&> OnAnswer;
  TEvent<const TIndexNowResult&> OnDone;

 private:
  void PageChecked(const TPageCheck& check, int checked, int total);
  void ChecksDone(bool stopped);
  void Answered(const TIndexNowAnswer& answer);
  void Finish();
  void Warn(const std::string& text);

  const TAppFolder& folder_;
  const TLanguageTable& language_;
  TIndexNowSender::TTiming timing_;
  TChangeFinder finder_;
  TIndexNowSender sender_;
  TIndexNowSettings settings_;
  TIndexNowOptions options_;
  TProxyValues proxy_;
  std::string domain_, key_, keyHost_, ledgerPath_;
  TChangeLedger ledger_;
  std::vector<std::string> checkedUrls_;  // fetched or gone this time, in list order
  std::vector<TIndexNowBatch> batches_;
  TIndexNowResult result_;
  QTimer later_;  // what Start() tells comes from the event loop
  bool running_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qs
