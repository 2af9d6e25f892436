// Fetching the sitemaps of a site for the import: the sitemap given, else those robots.txt
// names, else /sitemap.xml; a sitemap index is followed one level down. Only addresses on
// the site's own host are kept, each once, at most sitemap::kMaxEntries of them in all.
// Every file left out or cut short gets a line in the log.
#pragma once

#include <QBuffer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/event.h"
#include "base/langtable.h"
#include "net/httpcli.h"
#include "spider/sitemapreader.h"

namespace qs {

// The "Sitemap:" lines of a robots.txt text, in their order. A field name is matched
// ignoring letter case, blanks around the value are dropped, and a "#" starts a comment.
std::vector<std::string> RobotsSitemapLines(std::string_view robots);

class TSitemapFetch {
 public:
  explicit TSitemapFetch(const TLanguageTable& language);
  ~TSitemapFetch();
  TSitemapFetch(const TSitemapFetch&) = delete;
  TSitemapFetch& operator=(const TSitemapFetch&) = delete;

  // Where the sitemaps named in robots.txt come from. Unset, robots.txt is fetched here
  // and read by RobotsSitemapLines; a crawl that has read robots.txt already supplies what
  // it found instead.
  std::function<std::optional<std::vector<std::string>>(const std::string& siteRoot)>
      robotsSitemaps;

  // Reads the sitemaps of the site at `siteUrl` (only its host's addresses are kept):
  // `sitemapUrl` when it is not empty, else as above. A fetch under way is abandoned.
  void Start(const std::string& siteUrl, const std::string& sitemapUrl);
  // Aborts the request in flight; OnDone follows with `stopped`.
  void Stop();
  bool Running() const { return running_; }

  // The addresses read, in the order of the files and their entries.
  const std::vector<TSitemapEntry>& Entries() const { return entries_; }
  THttpCli& Client() { return *http_; }

  TEvent<const std::string&> OnLog;  // a line for the import log
  TEvent<bool> OnDone;               // true when stopped

 private:
  struct TQueued {
    std::string url;
    int level = 0;  // 0: given or named by robots.txt; 1: named by a sitemap index
  };
  std::string Lookup(std::string_view key) const { return language_.Lookup(key); }
  void Log(std::string_view key, const std::string& value);
  bool OnSite(const std::string& url) const;
  void Queue(const std::string& url, int level);
  void Next();
  void RequestDone(int error);
  void RobotsDone(int error);
  void SitemapDone(int error);
  void Take(const TQueued& file, const TSitemapDocument& doc);
  void Finish(bool stopped);

  const TLanguageTable& language_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<THttpCli> http_;
  QBuffer body_;
  std::string domain_, siteRoot_;
  std::deque<TQueued> queue_;
  std::unordered_set<std::string> seenFiles_, seenUrls_;
  std::vector<TSitemapEntry> entries_;
  std::optional<TQueued> current_;
  bool readingRobots_ = false;
  bool running_ = false;
  bool stopping_ = false;
  bool inFlight_ = false;
  bool restartPending_ = false;  // Start came while a request was in flight
  uint64_t generation_ = 0;
};

}  // namespace qs
