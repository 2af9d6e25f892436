#include "indexnow/indexnowcheck.h"

#include "indexnow/indexnowkey.h"
#include "net/httpcli.h"
#include "net/httpurl.h"

namespace qs {

namespace {

// A certificate the client does not trust is a fault of the https site itself: the engines
// would not trust it either, so the check says so rather than trying plain http.
bool CertificateFailure(int error) {
  return error == http_error::kTlsUntrusted || error == http_error::kTlsHostMismatch ||
         error == http_error::kTlsExpired;
}

}  // namespace

std::string SiteHostOf(const std::string& url) {
  if (url.empty()) return {};
  const THttpUrl parts = SplitHttpUrl(url);
  if (parts.host.empty()) return {};
  return parts.port.empty() ? parts.host : parts.host + ":" + parts.port;
}

std::string KeyFileCheckText(const TKeyFileCheck& check, const TLanguageTable& table) {
  switch (check.state) {
    case TKeyFileState::Found:
      return table.Lookup("indexnowfound") + " " + check.url;
    case TKeyFileState::Missing:
      return table.Lookup("indexnowmissing") + " " + check.url;
    case TKeyFileState::Different:
      return table.Lookup("indexnowdifferent") + " " + check.url;
    case TKeyFileState::Unreachable:
      return table.Lookup("indexnowunreachable") + " " + check.url + " (" + check.reason + ")";
  }
  return {};
}

TIndexNowCheck::TIndexNowCheck() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    if (!client_) return;
    timedOut_ = true;
    client_->Abort();
  });
}

TIndexNowCheck::~TIndexNowCheck() {
  OnDone = nullptr;
  Cancel();
}

void TIndexNowCheck::Start(const std::string& host, const std::string& key,
                           const TProxyValues& proxy) {
  Cancel();
  host_ = host;
  key_ = key;
  proxy_ = proxy;
  httpsFailure_.clear();
  running_ = true;
  Request("https");
}

void TIndexNowCheck::Cancel() {
  timer_.stop();
  running_ = false;
  // Destroying the client ends its request without an end event.
  client_.reset();
}

void TIndexNowCheck::Request(const std::string& scheme) {
  scheme_ = scheme;
  timedOut_ = false;
  body_.clear();
  bodyStream_.close();
  bodyStream_.setBuffer(&body_);
  bodyStream_.open(QIODevice::WriteOnly);
  client_ = std::make_unique<THttpCli>();
  TConnectionSettings::ApplyProxyTo(proxy_, *client_);
  TConnectionSettings::ApplyTimeoutsTo(kTimeoutMs / 1000, *client_);
  client_->SetURL(scheme + "://" + host_ + "/" + IndexNowKeyFileName(key_));
  client_->SetRcvdStream(&bodyStream_);
  client_->SetRcvdStreamLimit(kMaxBodyBytes);
  status_ = 0;
  // The status as the header gave it: a body over the limit ends the request as a failure.
  client_->OnHeaderEnd = [this](THttpCli& c) {
    status_ = c.RcvdHeader().empty() ? 0 : c.StatusCode();
    statusText_ = std::to_string(c.StatusCode()) + " " + c.ReasonPhrase();
  };
  client_->OnRequestDone = [this](THttpCli&, THttpRequest, int error) { RequestDone(error); };
  timer_.start(kTimeoutMs);
  try {
    client_->Get();
  } catch (const THttpCliError& e) {
    timer_.stop();
    Finish({TKeyFileState::Unreachable, client_->URL(), e.what()});
  }
}

void TIndexNowCheck::RequestDone(int error) {
  timer_.stop();
  THttpCli& c = *client_;
  const std::string url = c.URL();
  const bool answered =
      status_ != 0 && (error == 0 || error == http_error::kReceiveLimit) && !timedOut_;
  if (answered) {
    const int status = status_;
    if (status == 200) {
      const bool matches =
          error == 0 &&
          IndexNowKeyFileMatches(std::string_view(body_.constData(), size_t(body_.size())), key_);
      Finish({matches ? TKeyFileState::Found : TKeyFileState::Different, url, {}});
    } else if (status == 404 || status == 410) {
      Finish({TKeyFileState::Missing, url, {}});
    } else {
      Finish({TKeyFileState::Unreachable, url, statusText_});
    }
    return;
  }
  const std::string reason =
      timedOut_ ? "no answer within " + std::to_string(kTimeoutMs / 1000) + " seconds"
                : c.ReasonPhrase();
  if (scheme_ == "https" && !CertificateFailure(error)) {
    // The site may have no TLS at all: the engines then find the file over plain http.
    httpsFailure_ = reason;
    Request("http");  // replaces the client, which allows it inside its own end event
    return;
  }
  Finish({TKeyFileState::Unreachable, url,
          httpsFailure_.empty() ? reason : "https: " + httpsFailure_ + "; http: " + reason});
}

void TIndexNowCheck::Finish(TKeyFileCheck result) {
  running_ = false;
  // The client stays until the next Start() or Cancel(): this may run inside its end event.
  if (OnDone) OnDone(result);
}

}  // namespace qs
