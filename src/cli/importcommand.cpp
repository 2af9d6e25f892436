#include "cli/importcommand.h"

#include <QEventLoop>
#include <csignal>
#include <memory>
#include <ostream>

#include "base/errors.h"
#include "cli/interruptwatch.h"
#include "cli/projectsession.h"
#include "cli/terminalanswerer.h"
#include "net/connectionsettings.h"
#include "platform/internetconnection.h"
#include "projects/contactfields.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "spider/importmonitor.h"

namespace qs {

namespace {

constexpr const char* kImportUsage =
    "Usage: quorvex-summit [--home DIR] import --mode addspidered|justspider|updateproject\n"
    "       [--ext E] [--levels N] [--max N] [--contact DOMAIN/PROJECT] [--add-all]\n"
    "       [--ignore-robots] URL\n"
    "       quorvex-summit [--home DIR] import [--mode MODE] [--contact DOMAIN/PROJECT]\n"
    "       [--add-all] [--ignore-robots] --sitemap URL\n";

int ImportUsage(std::ostream& err, const std::string& problem) {
  err << "quorvex-summit: import: " << problem << "\n" << kImportUsage;
  return kExitUsage;
}

// The category and contact data of a stored project.
TContactData ContactOf(const TDomainStore& store, const std::string& domain,
                       const std::string& listedName) {
  const std::vector<std::string> projects = store.ReadProjectList(domain);
  if (std::find(projects.begin(), projects.end(), listedName) == projects.end())
    throw NameError("There is no project \"" + listedName + "\" in " + domain + ".");
  const std::string key = ProjectKeyOf(listedName);
  return ReadContact(
      [&](std::string_view name) { return store.ReadProjectValue(domain, key, key, name, ""); });
}

TContactData ContactOfEditor(const TProjectEditor& editor) {
  return ReadContact([&](std::string_view key) { return editor.Text(key); });
}

}  // namespace

int RunImportCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                     TCommandLineIo io) {
  std::string mode, url, contact, sitemapUrl;
  TSpiderOptions options;
  bool addAll = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mode" || a == "--ext" || a == "--levels" || a == "--max" || a == "--contact" ||
        a == "--sitemap") {
      if (i + 1 >= args.size()) return ImportUsage(io.err, "option " + a + " needs a value");
      const std::string& value = args[++i];
      if (a == "--mode")
        mode = value;
      else if (a == "--ext")
        options.extensions = value;
      else if (a == "--levels")
        options.levelsDeep = value;
      else if (a == "--max")
        options.maxPages = value;
      else if (a == "--sitemap")
        sitemapUrl = value;
      else
        contact = value;
    } else if (a == "--add-all") {
      addAll = true;
    } else if (a == "--ignore-robots") {
      options.ignoreRobots = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return ImportUsage(io.err, "unknown option " + a);
    } else if (url.empty()) {
      url = a;
    } else {
      return ImportUsage(io.err, "only one URL is imported");
    }
  }
  if (!sitemapUrl.empty()) {
    // The sitemap names the site; a sitemap import makes projects unless told otherwise.
    if (!url.empty()) return ImportUsage(io.err, "--sitemap takes the place of the URL");
    url = sitemapUrl;
    if (mode.empty()) mode = "addspidered";
    options.fromSitemap = true;
  }
  const auto parsedMode = ParseImportMode(mode);
  if (!parsedMode)
    return ImportUsage(io.err, "--mode must be addspidered, justspider or updateproject");
  if (url.empty()) return ImportUsage(io.err, "a URL to import is needed");
  if (addAll && *parsedMode != TImportMode::JustSpider)
    return ImportUsage(io.err, "--add-all belongs to --mode justspider");
  size_t slash = std::string::npos;
  if (!contact.empty() && ((slash = contact.find('/')) == std::string::npos || slash == 0 ||
                           slash + 1 == contact.size()))
    return ImportUsage(io.err, "--contact needs DOMAIN/PROJECT");

  TProjectSession session(folder, io);
  TAppState& state = session.State();
  TProjectEditor& editor = session.Editor();
  session.SelectDomain(DomainNameOf(url));
  // The contact data of added projects: the named project's, or the domain's first.
  TWizardHandOff handOff;
  handOff.newProject.contact = contact.empty() ? ContactOfEditor(editor)
                                               : ContactOf(editor.Store(), contact.substr(0, slash),
                                                           contact.substr(slash + 1));
  handOff.newProject.url = url;
  handOff.newProject.domain = state.currentDomain;  // the host as it is listed
  handOff.spiderOptions = options;

  TPlatformInternetConnection connection;
  if (!TConnectionSettings::CheckInternet(connection, &session.Dialogs(), state.languageTable))
    return kExitFailure;

  TImportMonitor monitor(state, handOff, editor, session.Dialogs());
  // A site's root ("https://example.com/") reads the sitemaps robots.txt names, else
  // /sitemap.xml; any other address is the sitemap itself.
  if (options.fromSitemap && SplitUrl(url).path != "/") monitor.SetSitemapUrl(url);
  auto statusLine = [&](size_t node) {
    const TImportNode& n = monitor.Tree().Node(node);
    io.out << n.url << "  " << TTerminalAnswerer::PlainText(n.lines[kImportStatusLine]) << '\n';
    io.out.flush();
  };
  monitor.OnPageStatus = statusLine;
  monitor.Log().OnChange = [&](size_t, const std::string& line) { io.out << line << '\n'; };
  QEventLoop loop;
  TImportEnd end = TImportEnd::Failed;
  monitor.OnImportEnded = [&](TImportEnd e) {
    end = e;
    loop.quit();
  };

  {
    // Ctrl-C stops the import after the page being fetched.
    const TInterruptWatch interrupt({SIGINT}, [&](int) {
      io.err << "quorvex-summit: import: stopping\n";
      monitor.Stop();
    });
    monitor.StartImport(ImportModeName(*parsedMode), url, handOff.newProject,
                        handOff.spiderOptions);
    if (monitor.Running()) loop.exec();
  }

  if (addAll && end != TImportEnd::Failed) {
    // Every page that offers "Add to projects?", as its link would add it.
    for (size_t i = 0; i < monitor.Tree().Count(); ++i)
      if (monitor.MayAdd(i) && monitor.LinkClicked(i, "add")) statusLine(i);
  }
  io.out << "Url's Found: " << monitor.UrlsFound() << '\n'
         << "Url's Spidered: " << monitor.UrlsSpidered() << '\n';
  return end == TImportEnd::Failed ? kExitFailure : kExitOk;
}

}  // namespace qs
