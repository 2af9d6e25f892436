// Writing sitemaps: one <url> per address with an absolute, escaped <loc> and, when the
// change time is known, a <lastmod>; split into numbered files and a sitemap index when one
// file would pass the protocol's bounds.
#pragma once

#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spider/sitemapreader.h"

namespace qs {

struct TSitemapUrl {
  std::string loc;                   // an absolute http or https address
  std::optional<QDateTime> lastmod;  // none: no <lastmod> is written
};

struct TSitemapFile {
  std::string name;  // a file name without a folder
  std::string bytes;
};

struct TSitemapLimits {
  size_t entries = sitemap::kMaxEntries;
  int64_t bytes = sitemap::kMaxBytes;
};

// The address as a sitemap holds it: international host names in their ASCII form, and
// blanks, non-ASCII bytes and other characters a URL may not hold percent-encoded. What is
// already percent-encoded stays, but for the unreserved characters ("%7E" is "~"), which
// name the same address either way. Empty for a text that is not an absolute http or https
// address.
std::string SitemapLoc(std::string_view url);

// The files of a sitemap named `fileName` ("sitemap.xml"). When the addresses fit one file,
// that file alone. Otherwise numbered files ("sitemap1.xml", "sitemap2.xml", ...) and, named
// `fileName`, a sitemap index whose <loc>s are `publishedAt` (the folder address the files
// are published at, "https://example.com/") followed by each numbered file's name.
// Addresses SitemapLoc refuses, and those longer than sitemap::kMaxLocBytes once escaped, are
// left out and counted in `leftOut`.
std::vector<TSitemapFile> ComposeSitemaps(const std::vector<TSitemapUrl>& urls,
                                          std::string_view fileName, std::string_view publishedAt,
                                          size_t* leftOut = nullptr, TSitemapLimits limits = {});

// The name of the n-th (from 1) numbered file of `fileName`: "sitemap.xml", 2 → "sitemap2.xml".
std::string NumberedSitemapName(std::string_view fileName, size_t n);

}  // namespace qs
