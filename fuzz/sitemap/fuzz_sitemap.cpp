// Sitemaps as a site serves them: plain or gzip-compressed XML read within the bounds, the
// Sitemap lines of a robots.txt, and every address read written back and read again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "spider/sitemapfetch.h"
#include "spider/sitemapreader.h"
#include "spider/sitemapwriter.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Small enough that a fuzzed bomb reaches it quickly; the bound is a parameter.
constexpr int64_t kFuzzBytes = 4 * 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  for (const std::string& line : qs::RobotsSitemapLines(input))
    Check(!line.empty() && line.find('\n') == std::string::npos && line.size() <= size);

  qs::TInflated inflated;
  if (qs::IsGzip(input)) {
    inflated = qs::InflateGzip(input, kFuzzBytes);
    Check(static_cast<int64_t>(inflated.bytes.size()) <= kFuzzBytes);
    Check(inflated.status == qs::TInflateStatus::Ok || inflated.bytes.empty());
    input = inflated.bytes;
  }

  const qs::TSitemapDocument doc = qs::ReadSitemap(input);
  Check(doc.entries.size() <= qs::sitemap::kMaxEntries);
  if (doc.problem == qs::TSitemapProblem::DocumentType ||
      doc.problem == qs::TSitemapProblem::NotASitemap)
    Check(doc.entries.empty());
  std::vector<qs::TSitemapUrl> urls;
  for (const qs::TSitemapEntry& e : doc.entries) {
    Check(!e.loc.empty() && e.loc.size() <= qs::sitemap::kMaxLocBytes);
    if (e.lastmod) Check(qs::ParseW3cDateTime(qs::W3cDateTime(*e.lastmod)).has_value());
    urls.push_back({e.loc, e.lastmod});
  }

  // What is written reads back as written: the escaped address and the time to the second.
  size_t leftOut = 0;
  const std::vector<qs::TSitemapFile> files =
      qs::ComposeSitemaps(urls, "sitemap.xml", "http://fuzz.example/", &leftOut);
  Check(files.size() == 1);
  const qs::TSitemapDocument back = qs::ReadSitemap(files[0].bytes);
  Check(back.problem == qs::TSitemapProblem::None && back.kind == qs::TSitemapKind::UrlSet);
  Check(back.entries.size() + leftOut == urls.size());
  size_t b = 0;
  for (const qs::TSitemapUrl& url : urls) {
    const std::string loc = qs::SitemapLoc(url.loc);
    if (loc.empty()) continue;
    Check(back.entries[b].loc == loc);
    Check(back.entries[b].lastmod.has_value() == url.lastmod.has_value());
    if (url.lastmod)
      Check(back.entries[b].lastmod->toSecsSinceEpoch() == url.lastmod->toSecsSinceEpoch());
    ++b;
  }
  return 0;
}
