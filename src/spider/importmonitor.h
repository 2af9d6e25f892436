// The import monitor as behaviour: fetches the pages of one site one after another from a
// start URL, reads each page's title, description and keywords, queues the links that stay
// on the site and pass the spider options, and by its mode turns pages into projects,
// offers to add them, or offers to update the project of a page.
//
// The window (TImportProjects) binds to the tree's and the log's events, to OnCountersChange,
// OnStopEnabledChange, OnShow, OnPageStatus and OnImportEnded, and calls Stop() and
// LinkClicked(). Nothing here shows anything itself but the failure messages, which go
// through IDialogs.
#pragma once

#include <QBuffer>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "base/event.h"
#include "net/httpcli.h"
#include "projects/newproject.h"
#include "projects/projecteditor.h"
#include "spider/importlog.h"
#include "spider/importstatus.h"
#include "spider/importtree.h"
#include "spider/pagescan.h"
#include "spider/robotsrules.h"
#include "spider/sitemapfetch.h"

namespace qs {

enum class TImportEnd {
  Finished,  // no waiting URL was left ("Import Finished")
  Stopped,   // the user stopped it ("Import Stopped")
  Failed,    // a request could not be started, or a failure abandoned the import
};

class TImportMonitor : public IImportHandOff {
 public:
  // The monitor works on the shared new project record and spider options of `state`, and
  // on the main window's project list through `editor`.
  TImportMonitor(TAppState& state, TWizardHandOff& handOff, TProjectEditor& editor,
                 IDialogs& dialogs);
  ~TImportMonitor() override;
  TImportMonitor(const TImportMonitor&) = delete;
  TImportMonitor& operator=(const TImportMonitor&) = delete;

  // The wizards' and Update meta info's hand-off: takes the record and the options into
  // the shared ones, sets mode and start URL, shows the monitor (OnShow), enables Stop and
  // starts. A mode that is not one of the three throws std::invalid_argument. With the
  // options' fromSitemap the pages are those of the site's sitemaps (SetSitemapUrl).
  void StartImport(std::string_view mode, const std::string& startUrl,
                   const TNewProjectRecord& record, const TSpiderOptions& options) override;

  // ---- state
  TImportMode Mode() const { return mode_; }
  void SetMode(TImportMode mode) { mode_ = mode; }
  const std::string& StartUrl() const { return startUrl_; }
  void SetStartUrl(std::string url) { startUrl_ = std::move(url); }
  // The sitemap an import from sitemaps reads; empty: those robots.txt names, else
  // /sitemap.xml of the start URL's site.
  const std::string& SitemapUrl() const { return sitemapUrl_; }
  void SetSitemapUrl(std::string url) { sitemapUrl_ = std::move(url); }
  // Whether the import reads the sitemaps instead of following links (set by StartImport
  // from the options, or here before Start).
  bool FromSitemap() const { return fromSitemap_; }
  void SetFromSitemap(bool fromSitemap) { fromSitemap_ = fromSitemap; }
  TSitemapFetch& Sitemaps() { return *sitemaps_; }
  // The tree and the log; bind to their events (On...) for every change.
  TImportTree& Tree() { return tree_; }
  const TImportTree& Tree() const { return tree_; }
  TImportLog& Log() { return log_; }
  const TImportLog& Log() const { return log_; }
  size_t UrlsFound() const { return urlsFound_; }        // "Url's Found"
  size_t UrlsSpidered() const { return urlsSpidered_; }  // "Url's Spidered"
  bool StopEnabled() const { return stopEnabled_; }
  // From Start until the import ends (finished, stopped or failed).
  bool Running() const { return running_; }
  // The node being fetched or processed.
  std::optional<size_t> CurrentNode() const { return current_; }
  // The texts of the running (or last) import.
  const TImportTexts& Texts() const { return texts_; }
  // True when the node's status line is exactly the waiting text.
  bool Waiting(size_t node) const;
  // True when the node's status line offers "Add to projects?": its "add" link may add it.
  bool MayAdd(size_t node) const;

  // ---- commands
  void EnableStop() { SetStopEnabled(true); }
  // Clears the tree, adds the start URL's node and fetches it; the caller has set the mode
  // and start URL and enabled Stop. An import still fetching is abandoned first.
  void Start();
  // Disables Stop and aborts the request in flight; the page that arrived so far is still
  // processed, then the import ends with "Import Stopped".
  void Stop();
  // The monitor's "Import from the site's sitemap": imports the start URL's site again, in
  // the same mode, from the sitemaps its robots.txt names, else /sitemap.xml. Only while no
  // import runs and there is a start URL (MayImportFromSitemaps).
  void ImportFromSitemaps();
  bool MayImportFromSitemaps() const { return !running_ && !stopEnabled_ && !startUrl_.empty(); }
  // A link of a line in the tree, by its href: "add" or "update". False for any other href
  // or when nothing was done. A failure (a file that cannot be written) is shown.
  bool LinkClicked(size_t node, std::string_view href);
  bool AddLink(size_t node);
  bool UpdateLink(size_t node);

  // ---- events
  TEvent<> OnShow;  // the monitor is to be shown (StartImport)
  TEvent<> OnCountersChange;
  TEvent<bool> OnStopEnabledChange;
  // A fetched page's status line was set (or its request could not be started).
  TEvent<size_t> OnPageStatus;
  TEvent<TImportEnd> OnImportEnded;
  // An address of a sitemap and its <lastmod>, for each address read that has one, before
  // its page is fetched.
  TEvent<const std::string&, const QDateTime&> OnSitemapLastmod;

  // The monitor's own client (HttpCli1); the proxy settings are applied at each Start.
  THttpCli& HttpCli1() { return *http_; }
  // The most a page may bring; a longer page ends its request (reason other than "OK") and
  // what arrived is processed.
  void SetPageLimit(int64_t bytes) {
    pageLimit_ = bytes;
    http_->SetRcvdStreamLimit(bytes);
  }

  // ---- robots.txt
  // Before the first page of each origin (scheme, host and port) an import reads that
  // origin's /robots.txt once, unless the spider options ignore it; a page its rules
  // disallow is never fetched, and its Crawl-delay spaces the requests to that origin.
  // The rules read for the origin of `url` in this import, none before they were read; no
  // rules at all when robots.txt is ignored.
  const TRobotsRules* RobotsOf(std::string_view url) const;
  // The longest Crawl-delay obeyed, in seconds; a longer one in a file is cut to this.
  static constexpr double kMaxCrawlDelaySeconds = 60;

 private:
  std::string Lookup(std::string_view key) const { return state_.languageTable.Lookup(key); }
  void SetStopEnabled(bool enabled);
  void SetCounters(size_t found, size_t spidered);
  TImportLines InitialLines() const;
  std::optional<size_t> FirstWaiting();
  void Begin();
  void SitemapsRead(uint64_t generation, bool stopped);
  void NextUrl();
  // False when the node is to wait: its origin's robots.txt is being read, or its Crawl-delay
  // has not passed. A node the rules disallow is marked blocked and not fetched.
  enum class TRobotsGate { Fetch, Blocked, Wait };
  TRobotsGate PassRobots(size_t node);
  void ReadRobots(const std::string& origin, const std::string& pageUrl);
  void RobotsReceived(int error);
  void NoteRequest(const std::string& url);
  void RequestDone(int error);
  void PageReceived();
  void SetPageStatus(size_t node, const std::string& reason,
                     const std::optional<std::string>& title, const TPageMeta& meta,
                     const TIndexability& indexability);
  void CheckLinks(uint64_t generation);
  void PageComplete();
  void End(TImportEnd end);
  void Abandon(const std::exception& e);
  bool OnDomainOf(const std::string& url);
  void TakeRecordUrl(const std::string& url);
  std::string LineValue(size_t node, TImportLine line, const std::string& caption) const;

  TAppState& state_;
  TWizardHandOff& handOff_;
  TProjectEditor& editor_;
  IDialogs& dialogs_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<THttpCli> http_;
  std::unique_ptr<TSitemapFetch> sitemaps_;
  QBuffer page_;

  TImportMode mode_ = TImportMode::JustSpider;
  std::string startUrl_;
  bool fromSitemap_ = false;
  bool sitemapsAfterRobots_ = false;  // robots.txt is read before the sitemaps
  std::string sitemapUrl_;
  TImportTexts texts_;
  TImportTree tree_;
  TImportLog log_;
  size_t urlsFound_ = 0, urlsSpidered_ = 0;
  bool stopEnabled_ = false;
  bool running_ = false;
  bool inFlight_ = false;        // a request started whose end has not arrived
  bool restartPending_ = false;  // Start came while a request was in flight
  uint64_t generation_ = 0;      // one per Start; a stale continuation does nothing
  size_t waitingFrom_ = 0;       // no node before it is waiting
  std::optional<size_t> current_;

  // The link pass of the current page.
  std::vector<std::string> links_;
  size_t nextLink_ = 0;
  int levelsDeep_ = 0, maxPages_ = 0;

  int64_t pageLimit_;
  bool relocated_ = false;  // the request in flight followed a relocation
  int requestError_ = 0;    // how the last page request ended (0: whole)
  int answerStatus_ = 0;    // the status code of the last answer header that arrived
  // robots.txt of every origin met in this import, and when each origin was last asked.
  std::map<std::string, TRobotsRules, std::less<>> robots_;
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> lastRequest_;
  std::string robotsOrigin_;  // the origin whose robots.txt is being read, else empty
  QTimer crawlDelay_;         // the wait for an origin's Crawl-delay
};

}  // namespace qs
