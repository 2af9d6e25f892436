#include "indexnow/changefinder.h"

#include <algorithm>

#include "indexnow/answerheader.h"
#include "net/httpcli.h"

namespace qs {

namespace {
// Below this many taken addresses the list is left whole: shrinking it costs a copy.
constexpr size_t kShrinkFrom = 1024;
}  // namespace

std::optional<TLedgerEntry> LedgerAfterCheck(const TLedgerEntry* before, const TPageCheck& check,
                                             const QDateTime& now) {
  using TKind = TPageCheck::TKind;
  if (check.kind == TKind::Redirected || check.kind == TKind::Failed) return std::nullopt;
  TLedgerEntry e;
  if (before) e = *before;
  e.url = check.url;
  const bool wasGone = before && before->gone;
  auto changedNow = [&](TLedgerState state) {
    e.state = state;
    // A time seeded before the page was ever read (a sitemap's) is the better one.
    const bool seeded = before && before->fingerprint.empty() && !before->gone &&
                        before->changed.isValid() && before->changed <= now;
    if (!seeded) e.changed = now;
    e.attempts = 0;
  };
  if (check.kind == TKind::Gone) {
    e.gone = true;
    e.cut = false;
    e.fingerprint.clear();
    e.lastModified.clear();
    e.etag.clear();
    if (!wasGone) {
      changedNow(TLedgerState::Deleted);
    } else if (!before->Pending()) {
      // Sent once as deleted: left alone until it comes back.
      e.state = TLedgerState::Unchanged;
    }
    return e;
  }
  e.gone = false;
  e.cut = check.cut;
  e.lastModified = check.lastModified;
  e.etag = check.etag;
  if (!before || (before->fingerprint.empty() && !wasGone)) {
    e.fingerprint = check.fingerprint;
    // A page not yet read at all, or only seeded: new unless it was sent before.
    changedNow(before && before->sent.isValid() ? TLedgerState::Changed : TLedgerState::New);
  } else if (wasGone || before->fingerprint != check.fingerprint) {
    e.fingerprint = check.fingerprint;
    changedNow(TLedgerState::Changed);
  } else if (!before->Pending() || before->state == TLedgerState::Deleted) {
    e.state = TLedgerState::Unchanged;
  }
  return e;
}

TChangeFinder::TChangeFinder() = default;

TChangeFinder::~TChangeFinder() {
  OnPageChecked = nullptr;
  OnDone = nullptr;
  slots_.clear();
}

void TChangeFinder::Start(std::vector<std::string> urls, const TProxyValues& proxy, int ports,
                          int timeoutMs) {
  slots_.clear();
  urls_ = std::move(urls);
  dropped_ = 0;
  total_ = urls_.size();
  proxy_ = proxy;
  timeoutMs_ = timeoutMs;
  next_ = 0;
  checked_ = 0;
  busy_ = 0;
  running_ = true;
  const int count = std::clamp(ports, 1, 25);
  for (int i = 0; i < count; ++i) {
    auto slot = std::make_unique<TSlot>();
    slot->timer.setSingleShot(true);
    TSlot* s = slot.get();
    QObject::connect(&s->timer, &QTimer::timeout, &s->timer, [s] {
      if (!s->client) return;
      s->timedOut = true;
      s->client->Abort();
    });
    slots_.push_back(std::move(slot));
  }
  // Everything is told from the event loop, an empty list's end too.
  QTimer::singleShot(0, &slots_.front()->timer, [this] { Fill(); });
}

void TChangeFinder::Stop() {
  if (!running_) return;
  running_ = false;
  // Destroying the clients ends their requests without end events.
  slots_.clear();
  if (OnDone) OnDone(true);
}

void TChangeFinder::Fill() {
  const std::weak_ptr<int> alive = alive_;
  for (auto& slot : slots_) {
    if (!running_) return;
    if (slot->client || next_ >= total_) continue;
    Begin(*slot, next_++);
  }
  if (running_ && busy_ == 0 && next_ >= total_) {
    running_ = false;
    if (OnDone) OnDone(false);
  }
}

void TChangeFinder::Begin(TSlot& slot, size_t index) {
  ++busy_;
  slot.check = TPageCheck{};
  // Taken, not copied: the list of a large domain is not kept twice for the whole check.
  // Once half of what is held has been taken, that half is let go of, so the list shrinks
  // while the ledger lines the answers make grow (at 100,000 addresses the list is 4 MB).
  slot.check.url = std::move(urls_[index - dropped_]);
  const size_t taken = index + 1 - dropped_;
  if (index + 1 == total_) {
    std::vector<std::string>().swap(urls_);
  } else if (taken >= kShrinkFrom && taken * 2 >= urls_.size()) {
    urls_.erase(urls_.begin(), urls_.begin() + static_cast<std::ptrdiff_t>(taken));
    urls_.shrink_to_fit();
    dropped_ = index + 1;
  }
  slot.read = 0;
  slot.timedOut = false;
  slot.hash.reset();
  slot.client = std::make_unique<THttpCli>();
  THttpCli& c = *slot.client;
  TConnectionSettings::ApplyProxyTo(proxy_, c);
  c.SetURL(slot.check.url);
  c.SetAccept("*/*");
  TSlot* s = &slot;
  c.OnHeaderEnd = [s](THttpCli& cli) {
    s->check.status = cli.StatusCode();
    s->check.lastModified = AnswerHeaderValue(cli.RcvdHeader(), "Last-Modified").value_or("");
    s->check.etag = AnswerHeaderValue(cli.RcvdHeader(), "ETag").value_or("");
  };
  // A page sent elsewhere is told with its target and not followed: the target is a page
  // of its own, with its own address in the list or not.
  c.OnLocationChange = [s](THttpCli& cli) {
    s->check.kind = TPageCheck::TKind::Redirected;
    s->check.target = cli.Location();
    cli.Abort();
  };
  c.OnDocData = [this, s](THttpCli& cli, const char* data, int len) {
    if (s->check.status < 200 || s->check.status > 299) return;
    const int64_t room = maxPageBytes_ - s->read;
    const int64_t take = std::min<int64_t>(room, len);
    s->hash.addData(QByteArrayView(data, qsizetype(take)));
    s->read += take;
    if (take < len) {
      s->check.cut = true;
      cli.Abort();
    }
  };
  c.OnRequestDone = [this, s](THttpCli&, THttpRequest, int error) { Ended(*s, error); };
  slot.timer.start(timeoutMs_);
  try {
    c.Get();
  } catch (const THttpCliError& e) {
    slot.timer.stop();
    slot.check.reason = e.what();
    const int code = e.Code();
    QTimer::singleShot(0, &slot.timer, [this, s, code] { Ended(*s, code); });
  }
}

void TChangeFinder::Ended(TSlot& slot, int error) {
  slot.timer.stop();
  TPageCheck check = std::move(slot.check);
  using TKind = TPageCheck::TKind;
  const int status = check.status;
  if (check.kind == TKind::Redirected) {
    // told as it is
  } else if (check.cut || (error == 0 && status >= 200 && status <= 299)) {
    check.kind = TKind::Fetched;
    check.fingerprint = slot.hash.result().toHex().toStdString();
  } else if (error == 0 && (status == 404 || status == 410)) {
    check.kind = TKind::Gone;
  } else {
    check.kind = TKind::Failed;
    if (slot.timedOut) {
      check.reason = "no answer within " + std::to_string(timeoutMs_ / 1000) + " seconds";
    } else if (check.reason.empty()) {
      check.reason = error == 0 ? std::to_string(status) + " " + slot.client->ReasonPhrase()
                                : slot.client->ReasonPhrase();
    }
  }
  // The client goes: allowed inside its own end event.
  slot.client.reset();
  --busy_;
  ++checked_;
  const std::weak_ptr<int> alive = alive_;
  if (OnPageChecked) OnPageChecked(check, checked_, int(total_));
  if (alive.expired() || !running_) return;
  Fill();
}

}  // namespace qs
