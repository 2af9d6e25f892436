#include "spider/importmonitor.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "base/errors.h"
#include "base/text.h"
#include "indexnow/changeledger.h"
#include "net/connectionsettings.h"
#include "net/queuedcall.h"
#include "net/receivelimits.h"
#include "projects/naming.h"
#include "projects/projectfields.h"
#include "spider/indexability.h"
#include "spider/linkextract.h"
#include "spider/linkrules.h"
#include "spider/pagescan.h"
#include "spider/urlresolver.h"

namespace qs {

namespace {

// The link pass lets pending events run between slices of this length. Handling the
// events after every single link would cost more than the links themselves; nothing a
// pending event can do (Stop, an "add" or "update" link) changes how the remaining links
// of the page are tested, so the order of what is observed stays the same.
constexpr qint64 kSliceMilliseconds = 5;

}  // namespace

TImportMonitor::TImportMonitor(TAppState& state, TWizardHandOff& handOff, TProjectEditor& editor,
                               IDialogs& dialogs)
    : state_(state),
      handOff_(handOff),
      editor_(editor),
      dialogs_(dialogs),
      http_(std::make_unique<THttpCli>()),
      sitemaps_(std::make_unique<TSitemapFetch>(state.languageTable)),
      texts_(state.languageTable),
      pageLimit_(receive_limit::kSpiderPage) {
  sitemaps_->OnLog = [this](const std::string& line) { log_.Add(line, false); };
  // The sitemaps robots.txt names come from the robots.txt the import reads for its rules, so
  // the file is read once; with robots.txt ignored the fetch reads it for those lines alone.
  sitemaps_->robotsSitemaps =
      [this](const std::string& siteRoot) -> std::optional<std::vector<std::string>> {
    const TRobotsRules* rules = RobotsOf(siteRoot + "/");
    if (!rules) return std::nullopt;
    return rules->SitemapUrls();
  };
  http_->SetAgent("Mozilla/3.0 (compatible)");
  http_->SetAccept("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
  http_->SetRcvdStreamLimit(receive_limit::kSpiderPage);
  http_->SetRcvdStream(&page_);
  http_->OnDocBegin = [this](THttpCli&) {
    page_.buffer().clear();
    page_.seek(0);
  };
  http_->OnRequestDone = [this](THttpCli&, THttpRequest, int error) { RequestDone(error); };
  http_->OnLocationChange = [this](THttpCli&) { relocated_ = true; };
  // A failure the client finds itself (the size bound among them) replaces the status code:
  // the server's own is kept here.
  http_->OnHeaderEnd = [this](THttpCli& client) { answerStatus_ = client.StatusCode(); };
  page_.open(QIODevice::ReadWrite);
  crawlDelay_.setSingleShot(true);
  // A coarse timer may fire a little early; the delay is a promise to the site.
  crawlDelay_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&crawlDelay_, &QTimer::timeout, &crawlDelay_, [this] { NextUrl(); });
}

TImportMonitor::~TImportMonitor() {
  // The clients go first: no event of them may reach a half-destroyed monitor.
  sitemaps_.reset();
  http_.reset();
}

void TImportMonitor::StartImport(std::string_view mode, const std::string& startUrl,
                                 const TNewProjectRecord& record, const TSpiderOptions& options) {
  const auto parsed = ParseImportMode(mode);
  if (!parsed) throw std::invalid_argument("Unknown import mode \"" + std::string(mode) + "\"");
  if (&record != &handOff_.newProject) handOff_.newProject = record;
  if (&options != &handOff_.spiderOptions) handOff_.spiderOptions = options;
  mode_ = *parsed;
  startUrl_ = startUrl;
  fromSitemap_ = options.fromSitemap;
  if (OnShow) OnShow();
  EnableStop();
  Start();
}

bool TImportMonitor::Waiting(size_t node) const {
  return tree_.Node(node).lines[kImportStatusLine] == texts_.waiting;
}

bool TImportMonitor::MayAdd(size_t node) const {
  return node < tree_.Count() && OffersAdd(tree_.Node(node).lines[kImportStatusLine]);
}

void TImportMonitor::SetStopEnabled(bool enabled) {
  if (stopEnabled_ == enabled) return;
  stopEnabled_ = enabled;
  if (OnStopEnabledChange) OnStopEnabledChange(enabled);
}

void TImportMonitor::SetCounters(size_t found, size_t spidered) {
  if (found == urlsFound_ && spidered == urlsSpidered_) return;
  urlsFound_ = found;
  urlsSpidered_ = spidered;
  if (OnCountersChange) OnCountersChange();
}

TImportLines TImportMonitor::InitialLines() const {
  return {texts_.waiting, texts_.level, texts_.title, texts_.description, texts_.keywords};
}

void TImportMonitor::Start() {
  ++generation_;
  texts_ = TImportTexts(state_.languageTable);
  TConnectionSettings::ApplyStoredTo(state_.folder, *http_);
  TConnectionSettings::ApplyStoredTo(state_.folder, sitemaps_->Client());
  running_ = true;
  current_.reset();
  links_.clear();
  waitingFrom_ = 0;
  robots_.clear();
  lastRequest_.clear();
  robotsOrigin_.clear();
  sitemapsAfterRobots_ = false;
  crawlDelay_.stop();
  tree_.Clear();
  // From sitemaps, the tree is filled once they are read.
  if (!fromSitemap_) {
    // A reading of sitemaps still under way ends; its end is for an earlier Start.
    sitemaps_->Stop();
    tree_.Add(startUrl_, InitialLines());
  }
  if (inFlight_) {
    // The request of the import that was running ends first; its page is not processed.
    restartPending_ = true;
    http_->Abort();
    return;
  }
  Begin();
}

void TImportMonitor::Begin() {
  if (!fromSitemap_) {
    NextUrl();
    return;
  }
  // The site's robots.txt comes first: its rules, and the sitemaps it names.
  const std::string origin = RobotsOriginOf(startUrl_);
  if (!handOff_.spiderOptions.ignoreRobots && !origin.empty() && !robots_.count(origin)) {
    sitemapsAfterRobots_ = true;
    ReadRobots(origin, startUrl_);
    return;
  }
  const uint64_t generation = generation_;
  sitemaps_->OnDone = [this, generation](bool stopped) { SitemapsRead(generation, stopped); };
  sitemaps_->Start(startUrl_, sitemapUrl_);
}

void TImportMonitor::SitemapsRead(uint64_t generation, bool stopped) {
  if (generation != generation_ || !running_) return;
  std::map<std::string, QDateTime> lastmods;
  try {
    for (const TSitemapEntry& entry : sitemaps_->Entries()) {
      if (!tree_.Contains(entry.loc)) tree_.Add(entry.loc, InitialLines());
      if (!entry.lastmod) continue;
      lastmods.emplace(entry.loc, *entry.lastmod);
      if (OnSitemapLastmod) OnSitemapLastmod(entry.loc, *entry.lastmod);
    }
  } catch (const std::exception& e) {
    Abandon(e);
    return;
  }
  // A <lastmod> newer than the domain's IndexNow ledger holds becomes the page's change time
  // there, in one write for the whole sitemap.
  if (!lastmods.empty() && !state_.currentDomain.empty()) {
    try {
      SeedLedgerChangeTimes(state_.folder, state_.currentDomain, lastmods);
    } catch (const std::exception& e) {
      log_.Add(e.what(), false);
    }
  }
  if (stopped) SetStopEnabled(false);
  NextUrl();
}

void TImportMonitor::Stop() {
  SetStopEnabled(false);
  if (sitemaps_->Running())
    sitemaps_->Stop();
  else if (inFlight_)
    http_->Abort();
  if (crawlDelay_.isActive()) {
    // Nothing is fetched while waiting for a Crawl-delay: the import ends at once.
    crawlDelay_.stop();
    const uint64_t generation = generation_;
    QueueCall(alive_, [this, generation] {
      if (generation == generation_ && running_) NextUrl();
    });
  }
}

const TRobotsRules* TImportMonitor::RobotsOf(std::string_view url) const {
  const auto it = robots_.find(RobotsOriginOf(url));
  return it == robots_.end() ? nullptr : &it->second;
}

TImportMonitor::TRobotsGate TImportMonitor::PassRobots(size_t node) {
  const std::string url = tree_.Node(node).url;
  const std::string origin = RobotsOriginOf(url);
  if (origin.empty()) return TRobotsGate::Fetch;  // the request fails on its own
  const auto it = robots_.find(origin);
  if (handOff_.spiderOptions.ignoreRobots) {
    if (it == robots_.end()) {
      // Said once per host; no rules are kept for it.
      robots_.emplace(origin, TRobotsRules());
      log_.Add(texts_.robotsIgnored, false);
    }
    return TRobotsGate::Fetch;
  }
  if (it == robots_.end()) {
    ReadRobots(origin, url);
    return TRobotsGate::Wait;
  }
  const TRobotsVerdict verdict = it->second.Allowed(url);
  if (!verdict.allowed) {
    const std::string blocked = RobotsBlockedText(verdict, texts_);
    tree_.SetLine(node, kLevelLine, texts_.level + " " + std::to_string(UrlLevel(url)));
    tree_.SetLine(node, kImportStatusLine, texts_.status + " <b>" + blocked + "</b>");
    tree_.Expand(node);
    log_.Add(url + "  " + blocked, true);
    if (OnPageStatus) OnPageStatus(node);
    return TRobotsGate::Blocked;
  }
  if (const std::optional<double> delay = it->second.CrawlDelay(); delay && *delay > 0) {
    const auto last = lastRequest_.find(origin);
    if (last != lastRequest_.end()) {
      const auto due = last->second +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(std::min(*delay, kMaxCrawlDelaySeconds)));
      const auto now = std::chrono::steady_clock::now();
      if (now < due) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        crawlDelay_.start(static_cast<int>(wait.count()));
        return TRobotsGate::Wait;
      }
    }
  }
  return TRobotsGate::Fetch;
}

void TImportMonitor::ReadRobots(const std::string& origin, const std::string& pageUrl) {
  // The robots.txt of the page's own spelling of the origin: scheme, credentials, host, port.
  const size_t authority = pageUrl.find("://") + 3;
  const std::string robotsUrl =
      pageUrl.substr(0, pageUrl.find_first_of("/?#", authority)) + "/robots.txt";
  robotsOrigin_ = origin;
  log_.Add(texts_.robotsReading + " " + robotsUrl, true);
  page_.buffer().clear();
  page_.seek(0);
  // One byte more than is read: a longer file is cut, and the cut is noticed.
  http_->SetRcvdStreamLimit(static_cast<int64_t>(kRobotsMaxBytes) + 1);
  http_->SetURL(robotsUrl);
  answerStatus_ = 0;
  NoteRequest(robotsUrl);
  try {
    http_->Get();
    inFlight_ = true;
  } catch (const THttpCliError& e) {
    // The client is busy with something else: as if the file could not be reached.
    http_->SetRcvdStreamLimit(pageLimit_);
    robotsOrigin_.clear();
    robots_[origin] = TRobotsRules::DisallowAll();
    log_.Add(texts_.robotsUnreachable + " (" + e.what() + "): " + texts_.robotsDisallowAll, false);
    QueueCall(alive_, [this, generation = generation_] {
      if (generation != generation_ || !running_) return;
      if (std::exchange(sitemapsAfterRobots_, false))
        Begin();
      else
        NextUrl();
    });
  }
}

void TImportMonitor::RobotsReceived(int error) {
  const std::string origin = std::exchange(robotsOrigin_, {});
  http_->SetRcvdStreamLimit(pageLimit_);
  if (!stopEnabled_) {
    sitemapsAfterRobots_ = false;
    NextUrl();  // stopped while reading: nothing is remembered, the import ends
    return;
  }
  const int code = answerStatus_;
  TRobotsRules rules;
  std::string line;
  const std::string answered = texts_.robotsAnswered + " " + std::to_string(code) + ": ";
  if ((error != 0 && error != http_error::kReceiveLimit) || code == 0) {
    // No answer at all: unreachable, so nothing of the host may be fetched.
    rules = TRobotsRules::DisallowAll();
    // The client's reason when it has one (a connection closed before any answer has none).
    const std::string& reason = http_->ReasonPhrase();
    line = texts_.robotsUnreachable + (reason.empty() ? "" : " (" + reason + ")") + ": " +
           texts_.robotsDisallowAll;
  } else if (code >= 500) {
    rules = TRobotsRules::DisallowAll();
    line = answered + texts_.robotsDisallowAll;
  } else if (code >= 200 && code < 300) {
    const QByteArray& bytes = page_.buffer();
    rules =
        TRobotsRules::Parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    line = texts_.robotsRules + " " + std::to_string(rules.Rules().size());
  } else {
    // 4xx: there is no robots.txt; anything else (too many relocations end above) likewise.
    line = answered + texts_.robotsAllowAll;
  }
  log_.Add(line, false);
  if (rules.Truncated()) log_.Add(texts_.robotsCut, false);
  if (const auto delay = rules.CrawlDelay(); delay && *delay > 0) {
    std::ostringstream seconds;
    seconds << std::min(*delay, kMaxCrawlDelaySeconds);
    log_.Add(texts_.robotsDelay + " " + seconds.str(), false);
  }
  robots_[origin] = std::move(rules);
  if (std::exchange(sitemapsAfterRobots_, false))
    Begin();
  else
    NextUrl();
}

void TImportMonitor::NoteRequest(const std::string& url) {
  lastRequest_[RobotsOriginOf(url)] = std::chrono::steady_clock::now();
}

void TImportMonitor::ImportFromSitemaps() {
  if (!MayImportFromSitemaps()) return;
  fromSitemap_ = true;
  handOff_.spiderOptions.fromSitemap = true;
  sitemapUrl_.clear();
  EnableStop();
  Start();
}

std::optional<size_t> TImportMonitor::FirstWaiting() {
  // Only a node that was never fetched has the waiting text: nodes are added waiting and
  // their status line changes once they are fetched, so the scan goes on where it stopped.
  while (waitingFrom_ < tree_.Count() && !Waiting(waitingFrom_)) ++waitingFrom_;
  if (waitingFrom_ < tree_.Count()) return waitingFrom_;
  return std::nullopt;
}

void TImportMonitor::NextUrl() {
  current_.reset();
  if (!stopEnabled_) {
    log_.Add(texts_.stopped, false);
    End(TImportEnd::Stopped);
    return;
  }
  SetCounters(tree_.Count(), urlsSpidered_);
  std::optional<size_t> next;
  while ((next = FirstWaiting())) {
    const TRobotsGate gate = PassRobots(*next);
    if (gate == TRobotsGate::Wait) return;
    if (gate == TRobotsGate::Fetch) break;
  }
  if (!next) {
    SetCounters(tree_.Count(), tree_.Count());
    SetStopEnabled(false);
    log_.Add(texts_.finished, false);
    End(TImportEnd::Finished);
    return;
  }
  const size_t node = *next;
  tree_.SetLine(node, kImportStatusLine, texts_.statusConnecting);
  log_.Add(texts_.connecting, true);
  current_ = node;
  SetCounters(tree_.Count(), node);
  tree_.Expand(node);
  page_.buffer().clear();
  page_.seek(0);
  http_->SetURL(tree_.Node(node).url);
  relocated_ = false;
  NoteRequest(tree_.Node(node).url);
  try {
    http_->Get();
    inFlight_ = true;
  } catch (const THttpCliError& e) {
    tree_.SetLine(node, kImportStatusLine, StartFailedStatus(e.what(), texts_));
    if (OnPageStatus) OnPageStatus(node);
    SetStopEnabled(false);
    End(TImportEnd::Failed);
  }
}

void TImportMonitor::RequestDone(int error) {
  inFlight_ = false;
  if (restartPending_) {
    restartPending_ = false;
    robotsOrigin_.clear();
    http_->SetRcvdStreamLimit(pageLimit_);
    Begin();
    return;
  }
  if (running_ && !robotsOrigin_.empty()) {
    try {
      RobotsReceived(error);
    } catch (const std::exception& e) {
      Abandon(e);
    }
    return;
  }
  if (!running_ || !current_) return;
  requestError_ = error;
  try {
    PageReceived();
  } catch (const std::exception& e) {
    Abandon(e);
  }
}

void TImportMonitor::PageReceived() {
  const size_t node = *current_;
  const QByteArray& bytes = page_.buffer();
  const std::string_view page(bytes.constData(), static_cast<size_t>(bytes.size()));
  const std::string url = tree_.Node(node).url;

  const std::optional<std::string> title = PageTitle(page);
  if (title) tree_.SetLine(node, kTitleLine, texts_.title + " " + *title);
  const TPageMeta meta = PageMetaTags(page);
  if (meta.description)
    tree_.SetLine(node, kDescriptionLine, texts_.description + " " + *meta.description);
  if (meta.keywords) tree_.SetLine(node, kKeywordsLine, texts_.keywords + " " + *meta.keywords);
  tree_.SetLine(node, kLevelLine, texts_.level + " " + std::to_string(UrlLevel(url)));

  // A request that failed (no answer, aborted, cut at the size bound) has its failure for a
  // status line; what arrived of it is no page to judge.
  TIndexability indexability;
  if (requestError_ == 0)
    indexability = PageIndexability({url, http_->StatusCode(),
                                     relocated_ ? std::string_view(http_->Location()) : "",
                                     &http_->RcvdHeader(), page});
  SetPageStatus(node, http_->ReasonPhrase(), title, meta, indexability);
  if (fromSitemap_) {
    // The sitemaps are the list of pages: their links are not followed.
    PageComplete();
    return;
  }

  log_.Add(texts_.extracting, true);
  links_ = ExtractLinks(page);
  nextLink_ = 0;
  log_.Add(texts_.checking, true);
  const TSpiderLimits limits = SpiderLimits(handOff_.spiderOptions);
  levelsDeep_ = limits.levelsDeep;
  maxPages_ = limits.maxPages;
  CheckLinks(generation_);
}

void TImportMonitor::SetPageStatus(size_t node, const std::string& reason,
                                   const std::optional<std::string>& title, const TPageMeta& meta,
                                   const TIndexability& indexability) {
  const std::string url = tree_.Node(node).url;
  const std::string listed = ListedNameOf(url);
  bool isProject = false;
  bool onDomain = true;
  if (mode_ != TImportMode::UpdateProject) {
    onDomain = OnDomainOf(url);
    isProject = onDomain && editor_.IndexOfProject(listed) >= 0;
  }
  const std::string whyNot = WhyNotIndexable(indexability, texts_);
  TPageStatus status = PageStatus(mode_, reason, url, isProject, texts_, whyNot);

  if (status.createsProject) {
    std::string problem;
    if (!onDomain) {
      problem = "There is no domain \"" + DomainNameOf(url) + "\".";
    } else {
      TNewProjectRecord& record = handOff_.newProject;
      record.url = url;
      record.domain = state_.currentDomain;  // OnDomainOf chose it: the host as it is listed
      record.listedName = listed;
      record.title = title.value_or("");
      record.description = meta.description.value_or("");
      record.keywords = meta.keywords.value_or("");
      try {
        editor_.CreateProject(record);
      } catch (const NameError& e) {
        problem = e.what();
      } catch (const ConversionError& e) {  // a title or other value too long to store
        problem = listed + ": " + e.what();
      }
    }
    if (!problem.empty()) {
      // A page that cannot become a project (its name cannot be a file name, its domain
      // is gone, a value too long for its line) is not added; the reason goes to the log and the
      // import goes on.
      // The status line says why after its own text; a quoted name that is the problem itself
      // (5,000 characters, say) is shown by its start there, and whole in the log.
      constexpr size_t kShownName = 60;
      std::string shown;
      for (size_t at = 0; at < problem.size();) {
        const size_t open = problem.find('"', at);
        const size_t close = open == std::string::npos ? open : problem.find('"', open + 1);
        if (close == std::string::npos) {
          shown.append(problem, at);
          break;
        }
        const std::string_view name = std::string_view(problem).substr(open + 1, close - open - 1);
        shown.append(problem, at, open + 1 - at);
        shown += name.size() > kShownName ? std::string(CutUtf8(name, kShownName)) + "..."
                                          : std::string(name);
        shown += '"';
        at = close + 1;
      }
      status.text =
          texts_.status + " <b>" + reason + " " + texts_.failed + "</b>: " + HtmlEscaped(shown);
      log_.Add(problem, false);
    }
  }
  tree_.SetLine(node, kImportStatusLine, std::move(status.text));
  if (OnPageStatus) OnPageStatus(node);
  if (!whyNot.empty()) {
    // Which page and why; in addspidered mode that is also why it is no project.
    std::string line = url + "  " + texts_.notIndexable + " " + whyNot;
    if (mode_ == TImportMode::AddSpidered && !isProject) line += " (" + texts_.notAdded + ")";
    log_.Add(std::move(line), true);
  }
}

void TImportMonitor::CheckLinks(uint64_t generation) {
  if (generation != generation_ || !current_) return;
  try {
    QElapsedTimer slice;
    slice.start();
    const std::string& base = tree_.Node(*current_).url;
    const std::string& filter = handOff_.spiderOptions.extensions;
    while (nextLink_ < links_.size()) {
      std::string url = ResolveLink(links_[nextLink_++], base);
      if (!url.empty() && tree_.Count() < static_cast<size_t>(std::max(maxPages_, 0)) &&
          url.find('#') == std::string::npos && HasAcceptedExtension(url, filter) &&
          UrlLevel(url) <= levelsDeep_ && !tree_.Contains(url))
        tree_.Add(std::move(url), InitialLines());
      if (nextLink_ < links_.size() && slice.elapsed() >= kSliceMilliseconds) {
        QueueCall(alive_, [this, generation] { CheckLinks(generation); });
        return;
      }
    }
    PageComplete();
  } catch (const std::exception& e) {
    Abandon(e);
  }
}

void TImportMonitor::PageComplete() {
  links_.clear();
  log_.Add(texts_.complete, true);
  NextUrl();
}

void TImportMonitor::End(TImportEnd end) {
  running_ = false;
  current_.reset();
  links_.clear();
  if (OnImportEnded) OnImportEnded(end);
}

void TImportMonitor::Abandon(const std::exception& e) {
  SetStopEnabled(false);
  End(TImportEnd::Failed);
  dialogs_.Message(e.what(), TMsgDlgType::Error);
}

bool TImportMonitor::OnDomainOf(const std::string& url) {
  // The project list is the current domain's. A page is tested against, and added to,
  // the list of its own domain, which the user may have left during the import.
  const std::string domain = DomainNameOf(url);
  if (SameDomain(domain, state_.currentDomain)) return true;
  const int i = IndexOfSameDomain(editor_.Domains(), domain);
  if (i < 0) return false;
  editor_.SelectDomain(i);
  return true;
}

void TImportMonitor::TakeRecordUrl(const std::string& url) {
  TNewProjectRecord& record = handOff_.newProject;
  record.url = url;
  record.domain = DomainNameOf(url);
  record.listedName = ListedNameOf(url);
}

std::string TImportMonitor::LineValue(size_t node, TImportLine line,
                                      const std::string& caption) const {
  const std::string& text = tree_.Node(node).lines[line];
  const std::string prefix = caption + " ";
  if (text.compare(0, prefix.size(), prefix) == 0) return text.substr(prefix.size());
  if (text == caption) return {};
  return text;
}

bool TImportMonitor::LinkClicked(size_t node, std::string_view href) {
  if (node >= tree_.Count()) return false;
  try {
    if (href == "add") return AddLink(node);
    if (href == "update") return UpdateLink(node);
  } catch (const std::exception& e) {
    dialogs_.Message(e.what(), TMsgDlgType::Error);
  }
  return false;
}

bool TImportMonitor::AddLink(size_t node) {
  // Only a line that offers adding adds: not a page that is not indexable, blocked or failed.
  if (!MayAdd(node)) return false;
  const std::string url = tree_.Node(node).url;
  TakeRecordUrl(url);
  TNewProjectRecord& record = handOff_.newProject;
  if (!OnDomainOf(url) || editor_.IndexOfProject(record.listedName) >= 0) return false;
  record.domain = state_.currentDomain;
  record.title = LineValue(node, kTitleLine, texts_.title);
  record.description = LineValue(node, kDescriptionLine, texts_.description);
  record.keywords = LineValue(node, kKeywordsLine, texts_.keywords);
  editor_.CreateProject(record);
  tree_.SetLine(node, kImportStatusLine, texts_.projectAdded);
  return true;
}

bool TImportMonitor::UpdateLink(size_t node) {
  const std::string url = tree_.Node(node).url;
  TakeRecordUrl(url);
  const std::string listed = handOff_.newProject.listedName;
  // Only a page that is a project of its domain is updated: writing the values for any
  // other page would leave a project file that no project list names.
  if (!OnDomainOf(url)) return false;
  const int index = editor_.IndexOfProject(listed);
  if (index < 0) return false;
  const std::pair<std::string_view, std::string> values[] = {
      {"title", LineValue(node, kTitleLine, texts_.title)},
      {"description", LineValue(node, kDescriptionLine, texts_.description)},
      {"key1", LineValue(node, kKeywordsLine, texts_.keywords)}};
  // All three or none: a value too long for its line stops the update before any is written.
  for (const auto& [key, value] : values) TProjectFields::CheckLength(key, value);
  editor_.SelectProject(index);
  for (const auto& [key, value] : values) editor_.SetText(key, value);
  tree_.SetLine(node, kImportStatusLine, texts_.projectUpdated);
  return true;
}

}  // namespace qs
