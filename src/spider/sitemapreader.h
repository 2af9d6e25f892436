// Reading sitemaps: a <urlset> or a <sitemapindex> document, plain or gzip-compressed, within
// the protocol's bounds (50,000 entries and 50 MB uncompressed per file), and the W3C
// date-time form of <lastmod>.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

namespace sitemap {
// The protocol's bounds of one sitemap file.
inline constexpr size_t kMaxEntries = 50000;
inline constexpr int64_t kMaxBytes = 50 * 1024 * 1024;
// The protocol's bound of a <loc>; a longer one is left out.
inline constexpr size_t kMaxLocBytes = 2047;
inline constexpr std::string_view kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";
}  // namespace sitemap

struct TSitemapEntry {
  std::string loc;
  std::optional<QDateTime> lastmod;  // in UTC; none when missing or not in W3C form
  bool operator==(const TSitemapEntry&) const = default;
};

enum class TSitemapKind { None, UrlSet, Index };

// Why a document was not read to its end. The entries read before it stay.
enum class TSitemapProblem {
  None,
  NotASitemap,     // the root element is neither <urlset> nor <sitemapindex>
  DocumentType,    // a <!DOCTYPE>: no sitemap has one, and it is where entities are declared
  BadXml,          // not well-formed; `detail` holds the parser's text and line
  TooManyEntries,  // more than sitemap::kMaxEntries: the rest left out
};

struct TSitemapDocument {
  TSitemapKind kind = TSitemapKind::None;
  std::vector<TSitemapEntry> entries;
  TSitemapProblem problem = TSitemapProblem::None;
  std::string detail;
  size_t longLocs = 0;  // <loc> texts over sitemap::kMaxLocBytes, left out
};

// Reads a sitemap document. The root element is matched by its local name, so a sitemap
// written without (or with a wrong) namespace is still read, as the engines read it.
TSitemapDocument ReadSitemap(std::string_view xml);

enum class TInflateStatus { Ok, TooLarge, Corrupt };
struct TInflated {
  TInflateStatus status = TInflateStatus::Ok;
  std::string bytes;  // empty unless Ok
};

// Whether `bytes` start as a gzip stream does.
bool IsGzip(std::string_view bytes);
// The uncompressed bytes of a gzip stream, stopping as soon as they would pass `limit`
// bytes, so a small file that inflates to gigabytes costs no more memory than the limit.
TInflated InflateGzip(std::string_view bytes, int64_t limit = sitemap::kMaxBytes);

// The W3C date-time forms of <lastmod>: YYYY, YYYY-MM, YYYY-MM-DD, and a date with
// Thh:mm, Thh:mm:ss or Thh:mm:ss.s and a zone ("Z" or "+hh:mm"). None for any other text or
// an impossible date. A day without a time is the start of that day in UTC.
std::optional<QDateTime> ParseW3cDateTime(std::string_view text);
// The form written: "2026-12-13T22:05:00Z", in UTC, to the second.
std::string W3cDateTime(const QDateTime& time);

}  // namespace qs
