// A domain's sitemap: one address per project of the domain, written beside each other as
// ComposeSitemaps splits them, each file through the atomic writer.
#pragma once

#include <QDateTime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"

namespace qs {

// What the sitemap learns from elsewhere about a project's page. Unset, no change time is
// known (no <lastmod> is written) and every page is taken as indexable.
struct TSitemapSources {
  // When the page at the address last changed, if known.
  std::function<std::optional<QDateTime>(const std::string& url)> changeTime;
  // False for a page found not indexable: it stays out of the sitemap.
  std::function<bool(const std::string& url)> indexable;
};

struct TDomainSitemap {
  std::vector<std::string> files;  // full paths, the index (or the only file) last
  size_t urls = 0;                 // addresses written
  size_t leftOut = 0;              // projects without a usable address or not indexable
};

// Where the sitemap of a domain goes unless another file is named: "sitemap.xml" in the
// domain's project folder.
std::string DefaultSitemapPath(const TAppFolder& folder, std::string_view domain);

// Writes the sitemap of `domain` to `path` (a full path; numbered files go beside it). The
// index names the numbered files at the root of the site of the domain's first project
// address. Throws NameError for a domain that cannot be named, IoError when a file cannot be
// written.
TDomainSitemap WriteDomainSitemap(const TAppFolder& folder, std::string_view domain,
                                  const std::string& path, const TSitemapSources& sources = {});

}  // namespace qs
