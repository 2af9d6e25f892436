// Finding a domain's changed pages and keeping its ledger, with figures and goals:
//
//   bench_indexnow [--pages N] [--rounds R]     (default 10,000 pages, 3 rounds)
//
// (1) The check of N pages of a static site on a local nginx, 25 requests at once, beside curl
//     fetching the same N URLs with --parallel --parallel-max 25 (HTTP/1.0, so nginx closes
//     every connection as it does for ours); both read whole pages. Goal: ours at least as
//     fast (ratio curl time / our time at least 1.0, median of the rounds).
// (2) Reading and rewriting a ledger of 100,000 URLs under its lock (what every answer of a
//     run does). Goal: under 200 ms (median of 5).
// (3) The peak memory (VmHWM) of a process that checks 100,000 URLs of the site and keeps
//     their ledger lines, run as a child of its own. Goal: under 60 MB.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/filesystem.h"
#include "indexnow/changefinder.h"
#include "indexnow/changeledger.h"
#include "store/storelock.h"
#include "support/peers.h"
#include "support/tempfolder.h"

extern char** environ;

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<std::string> PageUrls(const std::string& base, int pages, int count) {
  std::vector<std::string> urls;
  for (int i = 0; i < count; ++i)
    urls.push_back(base + "/p/" + std::to_string(i % pages) + ".html" +
                   (i < pages ? "" : "?" + std::to_string(i)));
  return urls;
}

// The check as a run makes it: every answer becomes its ledger line. Gives the seconds, or a
// negative number when a page failed.
double RunOurs(std::vector<std::string> urls, qs::TChangeLedger* ledger) {
  qs::TChangeFinder finder;
  bool done = false, failed = false;
  const QDateTime now = qs::clock::Now().toUTC();
  finder.OnPageChecked = [&](const qs::TPageCheck& check, int, int) {
    if (check.kind != qs::TPageCheck::TKind::Fetched) failed = true;
    if (ledger) {
      if (auto after = qs::LedgerAfterCheck(ledger->Find(check.url), check, now))
        ledger->Put(std::move(*after));
    }
  };
  // In an event loop of its own, as the command runs it: sockets the clients let go of are
  // deleted as they go (processEvents() at the top level would keep them to the end).
  QEventLoop loop;
  finder.OnDone = [&](bool) {
    done = true;
    loop.quit();
  };
  const double t0 = Now();
  // The list is handed over, as a run hands over its own.
  finder.Start(std::move(urls), {}, 25, 30000);
  if (!done) loop.exec();
  return failed ? -1 : Now() - t0;
}

double RunCurl(const std::vector<std::string>& urls, const std::string& folder) {
  const std::string list = folder + "/indexnow-urls.txt";
  {
    std::ofstream out(list);
    for (const std::string& url : urls) out << "url = \"" << url << "\"\noutput = \"/dev/null\"\n";
  }
  std::vector<std::string> args = {"curl",      "--silent",   "--no-progress-meter",
                                   "--http1.0", "--parallel", "--parallel-max",
                                   "25",        "--config",   list};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const double t0 = Now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Now() - t0 : -1;
}

long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// The child of (3): checks `count` URLs of the site at `base` and prints its peak.
int MemoryChild(const std::string& base, int pages, int count) {
  qs::TChangeLedger ledger;
  const double seconds = RunOurs(PageUrls(base, pages, count), &ledger);
  if (seconds < 0 || ledger.Size() != size_t(count)) return 1;
  std::printf("%ld\n", PeakKb());
  return 0;
}

double LedgerRewriteSeconds(const std::string& folder) {
  const std::string path = folder + "/indexnow.ldg";
  qs::TChangeLedger ledger;
  const QDateTime now = qs::clock::Now().toUTC();
  for (int i = 0; i < 100000; ++i) {
    qs::TLedgerEntry e;
    e.url = "https://www.example.com/section-" + std::to_string(i % 97) + "/page-" +
            std::to_string(i) + ".html";
    e.state = qs::TLedgerState::Sent;
    e.fingerprint = std::string(64, "0123456789abcdef"[i % 16]);
    e.lastModified = "Sun, 13 Dec 2026 08:00:00 GMT";
    e.etag = "\"" + std::to_string(i) + "\"";
    e.changed = now;
    e.sent = now;
    e.endpoint = "https://api.indexnow.org/indexnow";
    e.answer = 200;
    e.attempts = 1;
    ledger.Put(std::move(e));
  }
  qs::WriteFileAtomically(path, ledger.Text());
  std::vector<double> times;
  for (int round = 0; round < 5; ++round) {
    qs::TLedgerEntry changed = *ledger.Find("https://www.example.com/section-0/page-0.html");
    changed.attempts = round + 2;
    const double t0 = Now();
    const qs::TChangeLedger written = qs::TChangeLedger::Store(path, {changed});
    times.push_back(Now() - t0);
    if (written.Size() != 100000) return -1;
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 5 && !std::strcmp(argv[1], "--memory-child"))
    return MemoryChild(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  int pages = 10000, rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--pages"))
      pages = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--rounds"))
      rounds = std::max(1, std::atoi(argv[i + 1]));
  }

  qs::test::NginxPeer nginx;
  if (!nginx.Problem().empty()) {
    std::fprintf(stderr, "bench_indexnow: %s\n", nginx.Problem().c_str());
    return 1;
  }
  for (int i = 0; i < pages; ++i) {
    nginx.Folder().Write("www/p/" + std::to_string(i) + ".html",
                         "<html><head><title>Page " + std::to_string(i) + "</title></head><body>" +
                             std::string(2000 + (i % 7) * 500, 'x') + "</body></html>\n");
  }
  const std::vector<std::string> urls = PageUrls(nginx.Base(), pages, pages);
  std::printf("site: %d pages on %s\n", pages, nginx.Base().c_str());

  std::vector<double> ratio, ours, curl;
  RunOurs(urls, nullptr);  // warm-up
  for (int r = 0; r < rounds; ++r) {
    double o = 0, c = 0;
    if (r % 2 == 0) {
      o = RunOurs(urls, nullptr);
      c = RunCurl(urls, nginx.Folder().Root());
    } else {
      c = RunCurl(urls, nginx.Folder().Root());
      o = RunOurs(urls, nullptr);
    }
    if (o < 0 || c < 0) {
      std::fprintf(stderr, "bench_indexnow: %s\n", o < 0 ? "a page failed" : "curl failed");
      return 1;
    }
    ours.push_back(o);
    curl.push_back(c);
    ratio.push_back(c / o);
    std::printf("  round %d: check %.2f s (%.0f pages/s) | curl %.2f s (%.0f pages/s) | %.2fx\n",
                r + 1, o, pages / o, c, pages / c, c / o);
  }
  const double m = Median(ratio);
  std::printf(
      "(1) check of %d pages, 25 at once: %.2f s; curl --parallel-max 25: %.2f s; ratio "
      "%.2fx (goal at least 1.0x): %s\n",
      pages, Median(ours), Median(curl), m, m >= 1.0 ? "MET" : "MISSED");

  const double ledger = LedgerRewriteSeconds(nginx.Folder().Root());
  if (ledger < 0) {
    std::fprintf(stderr, "bench_indexnow: the ledger lost lines\n");
    return 1;
  }
  std::printf(
      "(2) ledger of 100,000 URLs read and rewritten under its lock: %.0f ms (goal under "
      "200 ms): %s\n",
      ledger * 1000, ledger < 0.2 ? "MET" : "MISSED");

  QProcess child;
  child.start(
      QCoreApplication::applicationFilePath(),
      {"--memory-child", QString::fromStdString(nginx.Base()), QString::number(pages), "100000"});
  while (!child.waitForFinished(100)) QCoreApplication::processEvents();
  const long peakKb = child.exitCode() == 0 ? child.readAllStandardOutput().trimmed().toLong() : -1;
  if (peakKb <= 0) {
    std::fprintf(stderr, "bench_indexnow: the 100,000-URL check failed: %s\n",
                 child.readAllStandardError().constData());
    return 1;
  }
  std::printf("(3) peak memory of a 100,000-URL check: %.1f MB (goal under 60 MB): %s\n",
              peakKb / 1024.0, peakKb < 60 * 1024 ? "MET" : "MISSED");
  return 0;
}
