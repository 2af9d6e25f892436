#include "cli/sitemapcommand.h"

#include <ostream>

#include "base/langtable.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "spider/domainsitemap.h"

namespace qs {

namespace {

constexpr const char* kSitemapUsage =
    "Usage: quorvex-summit [--home DIR] sitemap DOMAIN [--out FILE]\n";

int SitemapUsage(std::ostream& err, const std::string& problem) {
  err << "quorvex-summit: sitemap: " << problem << "\n" << kSitemapUsage;
  return kExitUsage;
}

}  // namespace

int RunSitemapCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                      TCommandLineIo io) {
  std::string domain, out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--out") {
      if (i + 1 >= args.size()) return SitemapUsage(io.err, "option --out needs a value");
      out = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return SitemapUsage(io.err, "unknown option " + a);
    } else if (domain.empty()) {
      domain = a;
    } else {
      return SitemapUsage(io.err, "only one DOMAIN is written");
    }
  }
  if (domain.empty()) return SitemapUsage(io.err, "a DOMAIN is needed");
  const TDomainStore store(folder);
  const std::vector<std::string> domains = store.ReadDomainList();
  const int index = IndexOfSameDomain(domains, HostNameForm(domain));
  if (index < 0) {
    io.err << "quorvex-summit: sitemap: there is no domain \"" << domain << "\"\n";
    return kExitFailure;
  }
  const std::string& listed = domains[static_cast<size_t>(index)];
  const TDomainSitemap written =
      WriteDomainSitemap(folder, listed, out.empty() ? DefaultSitemapPath(folder, listed) : out);
  TLanguageTable language;
  LoadStartupTable(language, folder);
  for (const std::string& file : written.files)
    io.out << language.Lookup("smwritten") << " " << file << '\n';
  if (written.leftOut) io.out << language.Lookup("smleftout") << " " << written.leftOut << '\n';
  return kExitOk;
}

}  // namespace qs
