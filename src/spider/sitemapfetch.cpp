#include "spider/sitemapfetch.h"

#include "projects/naming.h"
#include "spider/pagescan.h"
#include "spider/robotsrules.h"

namespace qs {

namespace {

// robots.txt is read only for its Sitemap lines here; more than this is not a robots file.
constexpr int64_t kRobotsBytes = static_cast<int64_t>(kRobotsMaxBytes);

// "scheme://host[:port]" of an address, or empty without "://".
std::string SiteRoot(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  const size_t end = url.find_first_of("/?#", scheme + 3);
  return std::string(url.substr(0, end));
}

bool IsHttpUrl(std::string_view url) {
  return FindIgnoreCase(url, "http://") == 0 || FindIgnoreCase(url, "https://") == 0;
}

}  // namespace

std::vector<std::string> RobotsSitemapLines(std::string_view robots) {
  return TRobotsRules::Parse(robots).SitemapUrls();
}

TSitemapFetch::TSitemapFetch(const TLanguageTable& language)
    : language_(language), http_(std::make_unique<THttpCli>()) {
  http_->SetAgent("Mozilla/3.0 (compatible)");
  http_->SetAccept("application/xml, text/xml, application/gzip, */*");
  http_->SetRcvdStream(&body_);
  http_->OnDocBegin = [this](THttpCli&) {
    body_.buffer().clear();
    body_.seek(0);
  };
  http_->OnRequestDone = [this](THttpCli&, THttpRequest, int error) { RequestDone(error); };
  body_.open(QIODevice::ReadWrite);
}

TSitemapFetch::~TSitemapFetch() {
  // The client goes first: no event of it may reach a half-destroyed fetch.
  http_.reset();
}

void TSitemapFetch::Log(std::string_view key, const std::string& value) {
  if (OnLog) OnLog(Lookup(key) + " " + value);
}

bool TSitemapFetch::OnSite(const std::string& url) const {
  return IsHttpUrl(url) && SameDomain(DomainNameOf(url), domain_);
}

void TSitemapFetch::Queue(const std::string& url, int level) {
  if (!OnSite(url)) {
    Log("smforeignsitemap", url);
    return;
  }
  // A file already read or queued (an index naming itself, two indexes naming one file)
  // is read once.
  if (!seenFiles_.insert(url).second) {
    Log("smrepeated", url);
    return;
  }
  queue_.push_back({url, level});
}

void TSitemapFetch::Start(const std::string& siteUrl, const std::string& sitemapUrl) {
  ++generation_;
  domain_ = DomainNameOf(siteUrl);
  siteRoot_ = SiteRoot(siteUrl);
  queue_.clear();
  seenFiles_.clear();
  seenUrls_.clear();
  entries_.clear();
  current_.reset();
  readingRobots_ = false;
  stopping_ = false;
  running_ = true;
  if (!sitemapUrl.empty()) {
    Queue(sitemapUrl, 0);
  } else if (std::optional<std::vector<std::string>> named =
                 robotsSitemaps ? robotsSitemaps(siteRoot_) : std::nullopt) {
    for (const std::string& url : *named) Queue(url, 0);
    if (queue_.empty()) Queue(siteRoot_ + "/sitemap.xml", 0);
  } else {
    readingRobots_ = true;
  }
  if (inFlight_) {
    // The request of the fetch that was running ends first; its answer is not read.
    restartPending_ = true;
    http_->Abort();
    return;
  }
  Next();
}

void TSitemapFetch::Stop() {
  if (!running_) return;
  stopping_ = true;
  if (inFlight_) http_->Abort();
}

void TSitemapFetch::Next() {
  // A request that cannot be started goes to the log and the next file is tried.
  for (;;) {
    if (stopping_) {
      Finish(true);
      return;
    }
    std::string url;
    if (readingRobots_) {
      url = siteRoot_ + "/robots.txt";
      Log("smrobots", url);
      http_->SetRcvdStreamLimit(kRobotsBytes);
    } else {
      if (queue_.empty()) {
        Finish(false);
        return;
      }
      current_ = std::move(queue_.front());
      queue_.pop_front();
      url = current_->url;
      Log("smreading", url);
      // One byte over the bound ends the request (kReceiveLimit): the file is too large.
      http_->SetRcvdStreamLimit(sitemap::kMaxBytes);
    }
    body_.buffer().clear();
    body_.seek(0);
    http_->SetURL(url);
    try {
      http_->Get();
      inFlight_ = true;
      return;
    } catch (const THttpCliError& e) {
      Log("smfailed", url + ": " + e.what());
      if (readingRobots_) {
        readingRobots_ = false;
        Queue(siteRoot_ + "/sitemap.xml", 0);
      }
    }
  }
}

void TSitemapFetch::RequestDone(int error) {
  inFlight_ = false;
  if (restartPending_) {
    restartPending_ = false;
    Next();
    return;
  }
  const uint64_t generation = generation_;
  if (!running_) return;
  if (stopping_) {
    Finish(true);
    return;
  }
  if (readingRobots_)
    RobotsDone(error);
  else
    SitemapDone(error);
  if (generation == generation_ && running_ && !inFlight_) Next();
}

void TSitemapFetch::RobotsDone(int error) {
  readingRobots_ = false;
  const QByteArray& bytes = body_.buffer();
  // A robots file cut at its bound still names the sitemaps before the cut.
  if ((error == 0 || error == http_error::kReceiveLimit) && http_->StatusCode() == 200) {
    for (const std::string& url :
         RobotsSitemapLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
      Queue(url, 0);
  }
  if (queue_.empty()) Queue(siteRoot_ + "/sitemap.xml", 0);
}

void TSitemapFetch::SitemapDone(int error) {
  const TQueued file = *current_;
  current_.reset();
  if (error == http_error::kReceiveLimit) {
    Log("smtoolarge", file.url);
    return;
  }
  if (error != 0 || http_->StatusCode() != 200) {
    Log("smfailed", file.url + ": " +
                        (http_->StatusCode() ? std::to_string(http_->StatusCode()) + " " : "") +
                        http_->ReasonPhrase());
    return;
  }
  const QByteArray& bytes = body_.buffer();
  std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  TInflated inflated;
  if (IsGzip(text)) {
    inflated = InflateGzip(text);
    if (inflated.status == TInflateStatus::TooLarge) {
      Log("smtoolarge", file.url);
      return;
    }
    if (inflated.status == TInflateStatus::Corrupt) {
      Log("smcorrupt", file.url);
      return;
    }
    text = inflated.bytes;
  }
  const TSitemapDocument doc = ReadSitemap(text);
  body_.buffer().clear();
  Take(file, doc);
}

void TSitemapFetch::Take(const TQueued& file, const TSitemapDocument& doc) {
  switch (doc.problem) {
    case TSitemapProblem::None:
      break;
    case TSitemapProblem::NotASitemap:
      Log("smnotsitemap", file.url);
      return;
    case TSitemapProblem::DocumentType:
      Log("smdoctype", file.url);
      return;
    case TSitemapProblem::BadXml:
      // What was read before the fault is kept.
      Log("smbadxml", file.url + ": " + doc.detail);
      break;
    case TSitemapProblem::TooManyEntries:
      Log("smtoomany", file.url);
      break;
  }
  if (doc.longLocs) Log("smlongloc", std::to_string(doc.longLocs) + " (" + file.url + ")");
  if (doc.kind == TSitemapKind::Index) {
    if (file.level > 0) {
      // The protocol lets an index name sitemaps, not other indexes.
      Log("smnested", file.url);
      return;
    }
    for (const TSitemapEntry& e : doc.entries) Queue(e.loc, file.level + 1);
    return;
  }
  size_t foreign = 0, beyond = 0;
  for (const TSitemapEntry& e : doc.entries) {
    if (!OnSite(e.loc)) {
      ++foreign;
    } else if (seenUrls_.count(e.loc) == 0) {
      if (entries_.size() == sitemap::kMaxEntries) {
        ++beyond;
        continue;
      }
      seenUrls_.insert(e.loc);
      entries_.push_back(e);
    }
  }
  if (foreign) Log("smforeign", std::to_string(foreign) + " (" + file.url + ")");
  if (beyond) Log("smtoomany", file.url);
}

void TSitemapFetch::Finish(bool stopped) {
  running_ = false;
  stopping_ = false;
  queue_.clear();
  current_.reset();
  if (!stopped) Log("smfound", std::to_string(entries_.size()));
  if (OnDone) OnDone(stopped);
}

}  // namespace qs
