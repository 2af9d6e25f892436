#include "indexnow/indexnowrun.h"

#include <algorithm>

#include "base/clock.h"
#include "indexnow/indexnowkey.h"
#include "indexnow/sitekeys.h"
#include "net/connectionsettings.h"
#include "net/httpurl.h"
#include "projects/domainstore.h"
#include "projects/naming.h"

namespace qs {

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The domain's pages: every project's address, each once, in list order.
std::vector<std::string> ProjectUrls(const TAppFolder& folder, const std::string& domain) {
  const TDomainStore store(folder);
  std::vector<std::string> urls;
  for (const std::string& listed : store.ReadProjectList(domain)) {
    const std::string key = ProjectKeyOf(listed);
    const std::string url = store.ReadProjectValue(domain, key, key, "url", "");
    if (!url.empty() && std::find(urls.begin(), urls.end(), url) == urls.end()) urls.push_back(url);
  }
  return urls;
}

bool OfDomain(const std::string& url, const std::string& domain) {
  return !SplitHttpUrl(url).host.empty() && SameDomain(DomainNameOf(url), domain);
}

}  // namespace

std::string LastIndexNowAnswer(const TAppFolder& folder, const std::string& domain,
                               const std::string& url, const TLanguageTable& table, bool* problem) {
  if (problem) *problem = false;
  if (domain.empty() || url.empty()) return {};
  TChangeLedger ledger;
  try {
    ledger = TChangeLedger::Read(TChangeLedger::FileOf(folder, domain));
  } catch (const std::exception&) {
    // Only a note beside the key: the sending itself tells why the file cannot be read.
    return {};
  }
  const TLedgerEntry* e = ledger.Find(url);
  if (!e || e->answer == 0) return {};
  std::string text =
      table.Lookup("indexnowlastanswer") + " " + std::to_string(e->answer) + ", " + e->endpoint;
  if (e->sent.isValid()) text += ", " + LedgerTimeText(e->sent);
  if (const std::string hint = IndexNowHint(e->answer, table); !hint.empty())
    text += " (" + hint + ")";
  if (problem) *problem = e->answer != 200 && e->answer != 202;
  return text;
}

std::string PageChangeLine(const TPageChange& c) {
  using TKind = TPageChange::TKind;
  const std::string cut = c.cut ? " (longer than 16 MB: the first 16 MB compared)" : "";
  switch (c.kind) {
    case TKind::New:
      return "new " + c.url + cut;
    case TKind::Changed:
      return "changed " + c.url + cut;
    case TKind::Deleted:
      return "deleted " + c.url;
    case TKind::Redirected:
      return "redirected " + c.url + " -> " + c.detail + " (not sent)";
    case TKind::Failed:
      return "not checked " + c.url + ": " + c.detail;
    case TKind::Cooldown:
      return "waiting " + c.url + ": sent lately, may go again at " + c.detail;
  }
  return {};
}

std::string IndexNowAnswerLine(const TIndexNowAnswer& a) {
  std::string line = a.host + ": " + std::to_string(a.count) + (a.count == 1 ? " URL" : " URLs") +
                     " to " + a.endpoint + ": " + (a.reason.empty() ? "no answer" : a.reason);
  if (!a.hint.empty()) line += " (" + a.hint + ")";
  if (a.outcome == TIndexNowAnswer::TOutcome::Failed && a.pauseMs > 0)
    line += "; next endpoint in " + std::to_string((a.pauseMs + 999) / 1000) + " s";
  return line;
}

TIndexNowRun::TIndexNowRun(const TAppFolder& folder, const TLanguageTable& language)
    : folder_(folder), language_(language), sender_(language) {
  finder_.OnPageChecked = [this](const TPageCheck& check, int checked, int total) {
    PageChecked(check, checked, total);
  };
  finder_.OnDone = [this](bool stopped) { ChecksDone(stopped); };
  sender_.OnAnswer = [this](const TIndexNowAnswer& a) { Answered(a); };
  sender_.OnDone = [this](TIndexNowEnd end) {
    if (end == TIndexNowEnd::Refused) result_.refused = true;
    if (end == TIndexNowEnd::Stopped) result_.stopped = true;
    Finish();
  };
}

TIndexNowRun::~TIndexNowRun() {
  OnWarning = nullptr;
  OnProgress = nullptr;
  OnPageChange = nullptr;
  OnAnswer = nullptr;
  OnDone = nullptr;
  finder_.OnDone = nullptr;
  sender_.OnDone = nullptr;
}

void TIndexNowRun::Warn(const std::string& text) {
  if (OnWarning) OnWarning(text);
}

bool TIndexNowRun::Start(const std::string& domain, const TIndexNowOptions& options,
                         std::string& problem) {
  for (const std::string& url : options.urls) {
    if (!OfDomain(url, domain)) {
      problem = language_.Lookup("indexnownotofdomain") + " " + url;
      return false;
    }
  }
  domain_ = domain;
  options_ = options;
  result_ = {};
  result_.dryRun = options.dryRun;
  checkedUrls_.clear();
  batches_.clear();
  running_ = true;

  settings_ = ReadIndexNowSettings(folder_, domain, language_);
  for (const std::string& p : settings_.problems) Warn(p);
  proxy_ = TConnectionSettings(folder_).ReadProxy();
  ledgerPath_ = TChangeLedger::FileOf(folder_, domain);
  int damaged = 0;
  ledger_ = TChangeLedger::Read(ledgerPath_, &damaged);
  if (damaged > 0)
    Warn(language_.Lookup("indexnowledgerdamaged") + " " + std::to_string(damaged) + " (" +
         ledgerPath_ + ")");

  const TDomainKeys keys = ReadDomainKeys(folder_, domain);
  key_ = keys.key;
  keyHost_ = SplitHttpUrl("http://" + keys.host).host;
  std::string refusal;
  if (!keys.otherKey.empty()) {
    refusal = language_.Lookup("indexnowotherkeys") + " " + Joined(keys.otherKey);
  } else if (std::string keyProblem = IndexNowKeyProblem(key_, language_); !keyProblem.empty()) {
    refusal = keyProblem;
  } else if (settings_.endpoints.empty()) {
    refusal = language_.Lookup("indexnownoendpoint");
  }
  // A dry run only looks: what would stop the sending is told, and the check goes on.
  if (!refusal.empty()) {
    if (!options.dryRun) {
      result_.problem = refusal;
      QTimer::singleShot(0, &later_, [this] { Finish(); });
      return true;
    }
    Warn(refusal);
  }

  std::vector<std::string> urls =
      options.urls.empty() ? ProjectUrls(folder_, domain) : options.urls;
  std::set<std::string> otherHosts;
  for (const std::string& url : urls) {
    if (!OfDomain(url, domain)) otherHosts.insert(SplitHttpUrl(url).host);
  }
  for (const std::string& host : otherHosts)
    Warn(language_.Lookup("indexnowotherhost") + " " + host);
  finder_.Start(std::move(urls), proxy_, settings_.ports, settings_.timeoutSeconds * 1000);
  return true;
}

void TIndexNowRun::Stop() {
  if (!running_) return;
  result_.stopped = true;
  finder_.Stop();
  sender_.Stop();
}

void TIndexNowRun::PageChecked(const TPageCheck& check, int checked, int total) {
  using TKind = TPageCheck::TKind;
  const std::weak_ptr<int> alive = alive_;
  TPageChange change;
  change.url = check.url;
  change.cut = check.cut;
  bool tell = false;
  if (check.kind == TKind::Redirected) {
    change.kind = TPageChange::TKind::Redirected;
    change.detail = check.target;
    tell = true;
  } else if (check.kind == TKind::Failed) {
    change.kind = TPageChange::TKind::Failed;
    change.detail = check.reason;
    tell = true;
  } else if (const std::optional<TLedgerEntry> after =
                 LedgerAfterCheck(ledger_.Find(check.url), check, clock::Now().toUTC())) {
    if (after->Pending()) {
      tell = true;
      const bool fresh = after->state == TLedgerState::New ||
                         (after->state == TLedgerState::Refused && !after->sent.isValid());
      change.kind = after->gone ? TPageChange::TKind::Deleted
                    : fresh     ? TPageChange::TKind::New
                                : TPageChange::TKind::Changed;
    }
    ledger_.Put(*after);
    checkedUrls_.push_back(check.url);
  }
  if (tell && OnPageChange) OnPageChange(change);
  if (alive.expired()) return;
  if (OnProgress) OnProgress(checked, total);
}

void TIndexNowRun::ChecksDone(bool stopped) {
  const std::weak_ptr<int> alive = alive_;
  // What the check learnt is kept, whatever follows.
  std::vector<TLedgerEntry> seen;
  for (const std::string& url : checkedUrls_) seen.push_back(*ledger_.Find(url));
  if (!seen.empty()) ledger_ = TChangeLedger::Store(ledgerPath_, seen);
  if (stopped || !result_.problem.empty()) {
    result_.stopped = stopped;
    Finish();
    return;
  }
  const QDateTime now = clock::Now().toUTC();
  std::vector<std::string> due;
  for (const std::string& url : checkedUrls_) {
    const TLedgerEntry& e = *ledger_.Find(url);
    const bool wanted = e.Pending() || (options_.all && !e.gone);
    if (!wanted) continue;
    // Never again within the cooldown of the last time an engine took it, --all or not.
    if (e.sent.isValid() && e.sent.addSecs(qint64(settings_.cooldownMinutes) * 60) > now) {
      if (OnPageChange)
        OnPageChange({TPageChange::TKind::Cooldown, url,
                      LedgerTimeText(e.sent.addSecs(qint64(settings_.cooldownMinutes) * 60)),
                      false});
      if (alive.expired()) return;
      continue;
    }
    due.push_back(url);
  }
  result_.due = int(due.size());
  if (options_.dryRun || due.empty()) {
    Finish();
    return;
  }
  batches_ = BatchesByHost(due);
  for (TIndexNowBatch& b : batches_) {
    // The key location names a file on the domain's own host; another host has its own.
    if (b.host == keyHost_ || SameDomain(DomainNameOf("http://" + b.host + "/"), domain_))
      b.keyLocation = settings_.keyLocation;
  }
  sender_.SetTiming(timing_);
  sender_.Start(batches_, key_, settings_.endpoints, proxy_);
}

void TIndexNowRun::Answered(const TIndexNowAnswer& a) {
  const QDateTime now = clock::Now().toUTC();
  std::vector<TLedgerEntry> changed;
  for (const std::string& url : batches_[a.batch].urls) {
    TLedgerEntry e = *ledger_.Find(url);
    e.endpoint = a.endpoint;
    e.answer = a.status;
    ++e.attempts;
    if (a.outcome == TIndexNowAnswer::TOutcome::Accepted) {
      e.state = TLedgerState::Sent;
      e.sent = now;
      ++result_.accepted;
    } else if (a.outcome == TIndexNowAnswer::TOutcome::Refused) {
      e.state = TLedgerState::Refused;
    }
    changed.push_back(std::move(e));
  }
  // Each answer is kept as it comes: a run cut short loses none that an engine took.
  ledger_ = TChangeLedger::Store(ledgerPath_, changed);
  if (OnAnswer) OnAnswer(a);
}

void TIndexNowRun::Finish() {
  if (!running_) return;
  running_ = false;
  if (OnDone) OnDone(result_);
}

}  // namespace qs
