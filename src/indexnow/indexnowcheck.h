// Whether the engines can find a site's IndexNow key file: one request for
// https://<host>/<key>.txt, and when the site speaks no TLS at all, one for http://.
//
// The check runs on the program's one HTTP client, asynchronously: Start() returns at once
// and OnDone comes once, from the event loop.
#pragma once

#include <QBuffer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "base/event.h"
#include "base/langtable.h"
#include "net/connectionsettings.h"

namespace qs {

class THttpCli;

enum class TKeyFileState {
  Found,        // 200, and the body is the key
  Missing,      // 404 (or 410)
  Different,    // 200 with another body
  Unreachable,  // no answer, or any other status: `reason` says which
};

struct TKeyFileCheck {
  TKeyFileState state = TKeyFileState::Unreachable;
  std::string url;     // the address the answer came from (or the last one tried)
  std::string reason;  // Unreachable: the failure, or the status line
};

// The text the window and the command line show for a check's result.
std::string KeyFileCheckText(const TKeyFileCheck& check, const TLanguageTable& table);

class TIndexNowCheck {
 public:
  // No answer within this time is a failure like any other.
  static constexpr int kTimeoutMs = 30000;
  // A key file is at most 128 characters and a line end; anything much longer is not one.
  static constexpr int64_t kMaxBodyBytes = 4096;

  TIndexNowCheck();
  ~TIndexNowCheck();
  TIndexNowCheck(const TIndexNowCheck&) = delete;
  TIndexNowCheck& operator=(const TIndexNowCheck&) = delete;

  // `host` is the site's host, with ":port" when it has one. A check under way is dropped.
  void Start(const std::string& host, const std::string& key, const TProxyValues& proxy);
  void Cancel();
  bool Running() const { return running_; }

  TEvent<const TKeyFileCheck&> OnDone;

 private:
  void Request(const std::string& scheme);
  void RequestDone(int error);
  void Finish(TKeyFileCheck result);

  std::string host_, key_;
  TProxyValues proxy_;
  std::unique_ptr<THttpCli> client_;
  QByteArray body_;
  QBuffer bodyStream_;
  QTimer timer_;
  std::string scheme_, httpsFailure_;
  int status_ = 0;          // of the answer header; 0 before one arrived
  std::string statusText_;  // its status line: code and reason
  bool running_ = false;
  bool timedOut_ = false;
};

// The host (and ":port") of a project's address, or an empty text when it names none.
std::string SiteHostOf(const std::string& url);

}  // namespace qs
