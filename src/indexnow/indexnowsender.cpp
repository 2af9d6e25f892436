#include "indexnow/indexnowsender.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>

#include "indexnow/answerheader.h"
#include "net/httpcli.h"
#include "net/httpurl.h"

namespace qs {

namespace {

// An endpoint's answer is a status and a few words; an endless body is cut here.
constexpr int64_t kMaxAnswerBytes = 64 * 1024;

const char* HintKey(int status) {
  switch (status) {
    case 400:
      return "indexnowhint400";
    case 403:
      return "indexnowhint403";
    case 422:
      return "indexnowhint422";
    case 429:
      return "indexnowhint429";
    default:
      return nullptr;
  }
}

}  // namespace

std::string IndexNowHint(int status, const TLanguageTable& table) {
  const char* key = HintKey(status);
  return key ? table.Lookup(key) : std::string();
}

std::vector<TIndexNowBatch> BatchesByHost(const std::vector<std::string>& urls, size_t perRequest) {
  std::vector<TIndexNowBatch> batches;
  std::map<std::string, size_t> open;  // host: its batch still taking URLs
  perRequest = std::max<size_t>(perRequest, 1);
  for (const std::string& url : urls) {
    const std::string host =
        url.find("://") == std::string::npos ? std::string() : SplitHttpUrl(url).host;
    if (host.empty()) continue;
    auto it = open.find(host);
    if (it == open.end() || batches[it->second].urls.size() >= perRequest) {
      batches.push_back({host, {}, {}});
      it = open.insert_or_assign(host, batches.size() - 1).first;
    }
    batches[it->second].urls.push_back(url);
  }
  return batches;
}

std::string IndexNowBody(const TIndexNowBatch& batch, const std::string& key) {
  QJsonObject body;
  body.insert("host", QString::fromStdString(batch.host));
  body.insert("key", QString::fromStdString(key));
  if (!batch.keyLocation.empty())
    body.insert("keyLocation", QString::fromStdString(batch.keyLocation));
  QJsonArray list;
  for (const std::string& url : batch.urls) list.append(QString::fromStdString(url));
  body.insert("urlList", list);
  return QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
}

TIndexNowSender::TIndexNowSender(const TLanguageTable& language) : language_(language) {
  timeout_.setSingleShot(true);
  pause_.setSingleShot(true);
  QObject::connect(&timeout_, &QTimer::timeout, &timeout_, [this] {
    if (!client_) return;
    timedOut_ = true;
    client_->Abort();
  });
  QObject::connect(&pause_, &QTimer::timeout, &pause_, [this] { Request(); });
}

TIndexNowSender::~TIndexNowSender() {
  OnAnswer = nullptr;
  OnDone = nullptr;
  Stop();
}

void TIndexNowSender::Start(std::vector<TIndexNowBatch> batches, std::string key,
                            std::vector<std::string> endpoints, const TProxyValues& proxy) {
  Stop();
  batches_ = std::move(batches);
  key_ = std::move(key);
  endpoints_ = std::move(endpoints);
  proxy_ = proxy;
  batch_ = endpoint_ = 0;
  running_ = true;
  // From the event loop, whatever there is to send.
  pause_.start(0);
}

void TIndexNowSender::Stop() {
  timeout_.stop();
  pause_.stop();
  client_.reset();
  if (running_) Finish(TIndexNowEnd::Stopped);
}

void TIndexNowSender::Request() {
  if (batch_ >= batches_.size()) {
    Finish(TIndexNowEnd::Accepted);
    return;
  }
  if (endpoint_ >= endpoints_.size()) {
    Finish(TIndexNowEnd::Unreachable);
    return;
  }
  body_ = QByteArray::fromStdString(IndexNowBody(batches_[batch_], key_));
  bodyStream_.close();
  bodyStream_.setBuffer(&body_);
  bodyStream_.open(QIODevice::ReadOnly);
  answerBody_.clear();
  answerStream_.close();
  answerStream_.setBuffer(&answerBody_);
  answerStream_.open(QIODevice::WriteOnly);
  status_ = 0;
  statusText_.clear();
  header_.clear();
  timedOut_ = false;
  client_ = std::make_unique<THttpCli>();
  THttpCli& c = *client_;
  TConnectionSettings::ApplyProxyTo(proxy_, c);
  c.SetURL(endpoints_[endpoint_]);
  c.SetAccept("*/*");
  c.SetContentTypePost("application/json; charset=utf-8");
  c.SetSendStream(&bodyStream_);
  c.SetRcvdStream(&answerStream_);
  c.SetRcvdStreamLimit(kMaxAnswerBytes);
  c.OnHeaderEnd = [this](THttpCli& cli) {
    status_ = cli.RcvdHeader().empty() ? 0 : cli.StatusCode();
    statusText_ = std::to_string(cli.StatusCode()) + " " + cli.ReasonPhrase();
    header_ = cli.RcvdHeader();
  };
  c.OnRequestDone = [this](THttpCli&, THttpRequest, int error) { Answered(error); };
  timeout_.start(timing_.timeoutMs);
  try {
    c.Post();
  } catch (const THttpCliError& e) {
    timeout_.stop();
    statusText_ = e.what();
    QTimer::singleShot(0, &timeout_, [this] { Answered(http_error::kRefused); });
  }
}

void TIndexNowSender::Answered(int error) {
  timeout_.stop();
  const TIndexNowBatch& batch = batches_[batch_];
  TIndexNowAnswer a;
  a.batch = batch_;
  a.host = batch.host;
  a.count = batch.urls.size();
  a.endpoint = endpoints_[endpoint_];
  // The status counts once the header came: an endless body after it changes nothing.
  const bool answered =
      status_ != 0 && !timedOut_ && (error == 0 || error == http_error::kReceiveLimit);
  a.status = answered ? status_ : 0;
  if (answered) {
    a.reason = statusText_;
  } else if (timedOut_) {
    a.reason = "no answer within " + std::to_string(timing_.timeoutMs / 1000) + " seconds";
  } else {
    a.reason = statusText_.empty() && client_ ? client_->ReasonPhrase() : statusText_;
  }
  a.hint = IndexNowHint(a.status, language_);
  bool stop = false;
  if (a.status == 200 || a.status == 202) {
    a.outcome = TIndexNowAnswer::TOutcome::Accepted;
    ++batch_;  // the endpoint that took it is asked next
  } else if (a.status == 400 || a.status == 403 || a.status == 422) {
    a.outcome = TIndexNowAnswer::TOutcome::Refused;
    stop = true;
  } else {
    a.outcome = TIndexNowAnswer::TOutcome::Failed;
    ++endpoint_;
    if (endpoint_ < endpoints_.size()) {
      a.pauseMs = timing_.pauseMs;
      if (a.status == 429) {
        if (const auto value = AnswerHeaderValue(header_, "Retry-After")) {
          if (const auto seconds = RetryAfterSeconds(*value)) {
            a.pauseMs = int(std::min<int64_t>(*seconds * 1000, timing_.maxPauseMs));
          }
        }
      }
    }
  }
  client_.reset();  // allowed inside its own end event
  const std::weak_ptr<int> alive = alive_;
  if (OnAnswer) OnAnswer(a);
  if (alive.expired() || !running_) return;
  if (stop) {
    Finish(TIndexNowEnd::Refused);
  } else if (a.outcome == TIndexNowAnswer::TOutcome::Failed && endpoint_ < endpoints_.size()) {
    pause_.start(a.pauseMs);
  } else {
    Request();
  }
}

void TIndexNowSender::Finish(TIndexNowEnd end) {
  running_ = false;
  if (OnDone) OnDone(end);
}

}  // namespace qs
