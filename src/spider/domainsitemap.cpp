#include "spider/domainsitemap.h"

#include <QFileInfo>

#include "base/filesystem.h"
#include "indexnow/changeledger.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "spider/sitemapwriter.h"

namespace qs {

std::string DefaultSitemapPath(const TAppFolder& folder, std::string_view domain) {
  return TDomainStore(folder).ProjectFolder(domain) + "/sitemap.xml";
}

TDomainSitemap WriteDomainSitemap(const TAppFolder& folder, std::string_view domain,
                                  const std::string& path, const TSitemapSources& sources) {
  const TDomainStore store(folder);
  TDomainSitemap result;
  // Without a source of its own, a page's change time is the one the domain's IndexNow
  // ledger saw, read once here; a ledger that cannot be read gives no <lastmod> at all.
  std::optional<TChangeLedger> ledger;
  if (!sources.changeTime) {
    try {
      ledger = TChangeLedger::Read(TChangeLedger::FileOf(folder, domain));
    } catch (const std::exception&) {
      ledger.reset();
    }
  }
  std::vector<TSitemapUrl> urls;
  std::string publishedAt;
  for (const std::string& listed : store.ReadProjectList(domain)) {
    const std::string key = ProjectKeyOf(listed);
    const std::string url = store.ReadProjectValue(domain, key, key, "url", "");
    const std::string loc = SitemapLoc(url);
    // A project whose address is on another host (edited by hand) is not this site's page.
    if (loc.empty() || !SameDomain(DomainNameOf(url), domain) ||
        (sources.indexable && !sources.indexable(url))) {
      ++result.leftOut;
      continue;
    }
    if (publishedAt.empty()) {
      const size_t end = loc.find('/', loc.find("://") + 3);
      publishedAt = (end == std::string::npos ? loc : loc.substr(0, end)) + "/";
    }
    urls.push_back({url, sources.changeTime ? sources.changeTime(url)
                         : ledger           ? ledger->ChangeTimeOf(url)
                                            : std::nullopt});
  }
  result.urls = urls.size();

  const QFileInfo target(QString::fromStdString(path));
  const std::string folderPath = target.absolutePath().toStdString();
  const std::vector<TSitemapFile> files =
      ComposeSitemaps(urls, target.fileName().toStdString(), publishedAt);
  for (const TSitemapFile& file : files) {
    const std::string full = folderPath + "/" + file.name;
    WriteFileAtomically(full, file.bytes);
    result.files.push_back(full);
  }
  return result;
}

}  // namespace qs
