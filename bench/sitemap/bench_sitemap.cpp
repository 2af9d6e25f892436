// Sitemaps of 50,000 addresses, written and read.
//
//   bench_sitemap [--urls N] [--rounds R]     (default 50,000 addresses, 5 rounds)
//
// (a) write: the sitemap of a domain of N projects, from reading the project list and every
//     project's address to the files written through the atomic writer (`sitemap DOMAIN`),
//     and beside it the writer alone: N addresses in memory composed and written;
// (b) read: an import from a sitemap of N addresses served on loopback, plain and gzip,
//     from the start until every address is in the import's tree (the pages themselves are
//     not fetched: the import is stopped there).
// Prints the median of the rounds of each and MET or MISSED against the goal of 1 s each.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/filesystem.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "projects/projecteditor.h"
#include "spider/domainsitemap.h"
#include "spider/gzipbytes.h"
#include "spider/importmonitor.h"
#include "spider/sitemapwriter.h"
#include "support/tempfolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Serves one body for every request, then closes.
class OneFileServer {
 public:
  explicit OneFileServer(std::string body) : body_(std::move(body)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (!socket->readAll().contains("\r\n\r\n")) return;
          const std::string head =
              "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
              "\r\nConnection: close\r\n\r\n";
          socket->write(QByteArray::fromStdString(head + body_));
          socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

 private:
  std::string body_;
  QTcpServer server_;
};

double WriteRound(int urls) {
  qs::test::TempFolder dir;
  const qs::TAppFolder folder = dir.AppFolder();
  const qs::TDomainStore store(folder);
  store.CreateDomainFolder("127.0.0.1");
  store.AddToDomainList("127.0.0.1");
  std::vector<std::string> listed;
  for (int i = 0; i < urls; ++i) {
    const std::string name = "/f" + std::to_string(i % 100) + "/page" + std::to_string(i) + ".htm";
    const std::string key = qs::ProjectKeyOf(name);
    listed.push_back(name);
    // Set-up, not timed: plain writes, without the atomic writer's flush to disk per file.
    std::ofstream(store.ProjectFile("127.0.0.1", key), std::ios::binary)
        << "[" << key << "]\r\nurl=http://127.0.0.1" << name << "\r\n";
  }
  store.SaveProjectList("127.0.0.1", listed);
  qs::TSitemapSources sources;
  sources.changeTime = [](const std::string&) -> std::optional<QDateTime> {
    return QDateTime::currentDateTimeUtc();
  };
  const auto start = Clock::now();
  const qs::TDomainSitemap written = qs::WriteDomainSitemap(
      folder, "127.0.0.1", qs::DefaultSitemapPath(folder, "127.0.0.1"), sources);
  const double s = Seconds(start);
  if (written.urls != static_cast<size_t>(urls)) {
    std::fprintf(stderr, "bench_sitemap: %zu addresses written of %d\n", written.urls, urls);
    std::exit(1);
  }
  return s;
}

double ComposeRound(int urls) {
  qs::test::TempFolder dir;
  std::vector<qs::TSitemapUrl> list;
  for (int i = 0; i < urls; ++i)
    list.push_back(
        {"http://127.0.0.1/f" + std::to_string(i % 100) + "/page" + std::to_string(i) + ".htm",
         QDateTime::currentDateTimeUtc()});
  const auto start = Clock::now();
  for (const qs::TSitemapFile& file : qs::ComposeSitemaps(list, "sitemap.xml", "http://127.0.0.1/"))
    qs::WriteFileAtomically(dir.Path(file.name), file.bytes);
  return Seconds(start);
}

double ReadRound(const std::string& body, int urls, bool& ok) {
  OneFileServer server(body);
  qs::test::TempFolder dir;
  qs::TAppState state;
  state.folder = dir.AppFolder();
  qs::TScriptedAnswerer answers;
  qs::TProjectEditor editor(state, answers);
  qs::TNewProjectRecord domain;
  domain.domain = "127.0.0.1";
  editor.CreateDomain(domain);
  qs::TWizardHandOff handOff;
  handOff.spiderOptions.fromSitemap = true;
  qs::TImportMonitor monitor(state, handOff, editor, answers);
  monitor.SetSitemapUrl(server.Base() + "/sitemap.xml");
  QEventLoop loop;
  double seconds = 0;
  auto start = Clock::now();
  qs::TSubscription added = monitor.Tree().OnNodeAdded.Subscribe([&](size_t node) {
    if (node + 1 == static_cast<size_t>(urls)) {
      seconds = Seconds(start);
      monitor.Stop();
    }
  });
  monitor.OnImportEnded = [&](qs::TImportEnd) { loop.quit(); };
  start = Clock::now();
  monitor.StartImport("justspider", server.Base() + "/", handOff.newProject, handOff.spiderOptions);
  if (monitor.Running()) loop.exec();
  ok = ok && monitor.Tree().Count() == static_cast<size_t>(urls);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int urls = 50000, rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--urls")
      urls = std::atoi(argv[i + 1]);
    else if (a == "--rounds")
      rounds = std::atoi(argv[i + 1]);
  }
  urls = std::clamp(urls, 1, 50000);
  rounds = std::max(rounds, 1);

  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset "
      "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
  for (int i = 0; i < urls; ++i)
    xml += "<url><loc>http://127.0.0.1/f" + std::to_string(i % 100) + "/page" + std::to_string(i) +
           ".htm</loc><lastmod>2026-12-13T10:00:00+00:00</lastmod></url>\n";
  xml += "</urlset>\n";
  const std::string gz = qs::test::Gzip(xml);

  std::vector<double> write, compose, readPlain, readGzip;
  bool ok = true;
  for (int r = 0; r < rounds; ++r) {
    write.push_back(WriteRound(urls));
    compose.push_back(ComposeRound(urls));
    readPlain.push_back(ReadRound(xml, urls, ok));
    readGzip.push_back(ReadRound(gz, urls, ok));
  }
  if (!ok) {
    std::fprintf(stderr, "bench_sitemap: the import did not read every address\n");
    return 1;
  }
  auto line = [](const char* what, double s) {
    std::printf("%-44s %8.3f s  goal < 1 s  %s\n", what, s, s < 1.0 ? "MET" : "MISSED");
  };
  std::printf("sitemap of %d addresses, median of %d rounds (plain %.1f MB, gzip %.1f MB)\n", urls,
              rounds, static_cast<double>(xml.size()) / 1e6, static_cast<double>(gz.size()) / 1e6);
  line("write (project files read, files written)", Median(write));
  line("write (the writer alone, from memory)", Median(compose));
  line("import from the sitemap, plain", Median(readPlain));
  line("import from the sitemap, gzip", Median(readGzip));
  return 0;
}
