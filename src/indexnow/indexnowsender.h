// Sending a domain's changed pages: the URLs of one host go in one POST of up to 10,000 to
// the first endpoint, as JSON. 200 and 202 take them. 429 (after its Retry-After), a 5xx and
// no answer move on to the next endpoint after a pause, and when none is left the sending
// stops and the URLs wait for the next time. 400, 403 and 422 stop it at once: the key or the
// URLs are wrong, and every endpoint would say the same.
#pragma once

#include <QBuffer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/langtable.h"
#include "net/connectionsettings.h"

namespace qs {

class THttpCli;

inline constexpr size_t kIndexNowUrlsPerRequest = 10000;

struct TIndexNowBatch {
  std::string host;         // the host the URLs are on, as the request names it
  std::string keyLocation;  // empty: https://<host>/<key>.txt
  std::vector<std::string> urls;
};

// The URLs grouped by their host, in the order each host first comes, at most `perRequest`
// a batch. A URL that is not absolute, or names no host, is left out.
std::vector<TIndexNowBatch> BatchesByHost(const std::vector<std::string>& urls,
                                          size_t perRequest = kIndexNowUrlsPerRequest);

// What to fix after an endpoint's answer `status`, in the table's words; empty when the answer
// has no hint.
std::string IndexNowHint(int status, const TLanguageTable& table);

// The request's body: {"host", "key", "keyLocation" (only when given), "urlList"} in UTF-8.
std::string IndexNowBody(const TIndexNowBatch& batch, const std::string& key);

// One request and what came of it.
struct TIndexNowAnswer {
  enum class TOutcome { Accepted, Refused, Failed };
  size_t batch = 0;
  std::string host;
  size_t count = 0;
  std::string endpoint;
  int status = 0;      // 0: no answer
  std::string reason;  // the status line, or the failure
  std::string hint;    // what to fix, for an answer that has one
  TOutcome outcome = TOutcome::Failed;
  int pauseMs = 0;  // Failed with an endpoint left: the wait before asking it
};

enum class TIndexNowEnd {
  Accepted,     // every batch was taken
  Refused,      // an endpoint refused the request
  Unreachable,  // no endpoint took a batch; it and the rest wait
  Stopped,
};

class TIndexNowSender {
 public:
  struct TTiming {
    int timeoutMs = 30000;
    int pauseMs = 5000;       // before the next endpoint after a failure
    int maxPauseMs = 120000;  // the longest Retry-After waited for
  };

  explicit TIndexNowSender(const TLanguageTable& language);
  ~TIndexNowSender();
  TIndexNowSender(const TIndexNowSender&) = delete;
  TIndexNowSender& operator=(const TIndexNowSender&) = delete;

  void SetTiming(const TTiming& timing) { timing_ = timing; }
  // Sends the batches in order. OnAnswer comes once per request, OnDone once at the end, all
  // from the event loop.
  void Start(std::vector<TIndexNowBatch> batches, std::string key,
             std::vector<std::string> endpoints, const TProxyValues& proxy);
  void Stop();
  bool Running() const { return running_; }

  TEvent<const TIndexNowAnswer&> OnAnswer;
  TEvent<TIndexNowEnd> OnDone;

 private:
  void Request();
  void Answered(int error);
  void Finish(TIndexNowEnd end);

  const TLanguageTable& language_;
  TTiming timing_;
  std::vector<TIndexNowBatch> batches_;
  std::string key_;
  std::vector<std::string> endpoints_;
  TProxyValues proxy_;
  size_t batch_ = 0, endpoint_ = 0;
  std::unique_ptr<THttpCli> client_;
  QByteArray body_, answerBody_;
  QBuffer bodyStream_, answerStream_;
  QTimer timeout_, pause_;
  int status_ = 0;
  std::string statusText_;
  std::vector<std::string> header_;
  bool timedOut_ = false;
  bool running_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qs
