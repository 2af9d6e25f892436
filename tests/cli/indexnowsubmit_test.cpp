// indexnow submit and indexnow ledger against a loopback site whose pages change and scripted
// IndexNow endpoints over TLS with the test authority: only what changed goes, one POST per
// host, the fallback after a 429, a refusal with its hint, the cooldown, a dry run, a missing
// key, and a run killed between two requests.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <set>
#include <sstream>

#include "base/clock.h"
#include "base/langtable.h"
#include "cli/commandline.h"
#include "indexnow/changeledger.h"
#include "net/tlstrust.h"
#include "support/loopbacksite.h"
#include "support/peers.h"
#include "support/scriptserver.h"
#include "support/tempfolder.h"
#include "support/testca.h"

namespace qs {
namespace {

using test::Close;
using test::Script;
using test::ScriptServer;
using test::Write;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
const char* const kDomain = "127.0.0.1";

Script Status(const std::string& line, const std::string& more = {}) {
  return {Write("HTTP/1.0 " + line + "\r\n" + more + "Content-Length: 0\r\n\r\n"), Close()};
}

class IndexNowSubmit : public testing::Test {
 protected:
  static void TearDownTestSuite() { SetExtraCaFile(""); }
  void SetUp() override {
    QS_REQUIRE_PEER(test::SharedCa());
    clock::Set([this] { return QDateTime::currentDateTime().addSecs(minutesLater_ * 60); });
  }
  void TearDown() override { clock::Set({}); }

  // The domain's projects, one per path of the site (or a whole URL), all with `password`.
  void Projects(const std::vector<std::string>& paths, const std::string& password = kKey,
                const std::string& endpoints = {}) {
    dir.Write("data/domains/domains.zro",
              "[Domains]\r\nCount=1\r\n[List]\r\n" + std::string(kDomain) + "\r\n");
    std::string list = "[Session]\r\nCount=" + std::to_string(paths.size()) + "\r\n[List]\r\n";
    int n = 0;
    for (const std::string& path : paths) {
      const std::string name = "P" + std::to_string(n++);
      list += name + "\r\n";
      const std::string url = path.rfind("http", 0) == 0 ? path : site.Url(path);
      std::string body = "[" + name + "]\r\nurl=" + url + "\r\n";
      if (!password.empty()) body += "password=" + password + "\r\n";
      dir.Write("data/domains/projects/" + std::string(kDomain) + "/" + name + ".zro", body);
    }
    dir.Write("data/domains/" + std::string(kDomain) + ".zro", list);
    dir.Write("dfd.ini",
              "[Security]\r\ncafile=" + test::SharedCa().CaFile() + "\r\n[IndexNow]\r\nendpoints=" +
                  (endpoints.empty() ? Endpoint(primary) + "," + Endpoint(fallback) : endpoints) +
                  "\r\n");
  }
  static std::string Endpoint(const ScriptServer& s) { return s.TlsBase() + "/indexnow"; }

  struct Result {
    int code;
    std::string out, err;
  };
  Result Invoke(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", dir.Root(), "indexnow"});
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCommandLine(args, "/nonexistent", "", {in, out, err});
    return {code, out.str(), err.str()};
  }
  static std::set<std::string> UrlList(const std::string& request) {
    const QJsonObject body =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(request.substr(request.find("\r\n\r\n") + 4)))
            .object();
    std::set<std::string> urls;
    for (const QJsonValue& v : body.value("urlList").toArray())
      urls.insert(v.toString().toStdString());
    return urls;
  }
  TChangeLedger Ledger() const {
    return TChangeLedger::Read(
        dir.Path("data/domains/projects/" + std::string(kDomain) + "/indexnow.ldg"));
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  test::TempFolder dir;
  test::LoopbackSite site;
  ScriptServer primary{{Status("200 OK")}, test::SharedCa().Localhost()};
  ScriptServer fallback{{Status("200 OK")}, test::SharedCa().Localhost()};
  const TLanguageTable table;
  int minutesLater_ = 0;
};

TEST_F(IndexNowSubmit, OnlyNewChangedAndDeletedPagesGoOncePerHost) {
  const std::string cafe = "/caf\xC3\xA9";  // never on the site: deleted
  site.SetBody("/a", "page a");
  site.SetBody("/b", "page b");
  site.Set("/moved", {301, "", "Location: /a\r\n"});
  Projects({"/a", "/b", "/moved", cafe});

  Result r = Invoke({"submit", kDomain});
  ASSERT_EQ(r.code, kExitOk) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "new " + site.Url("/a") + "\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "new " + site.Url("/b") + "\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "deleted " + site.Url(cafe) + "\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "redirected " + site.Url("/moved") + " -> " + site.Url("/a"))) << r.out;
  EXPECT_TRUE(Has(r.out, "127.0.0.1: 3 URLs to " + Endpoint(primary) + ": 200")) << r.out;
  ASSERT_EQ(primary.Connections(), 1);
  const std::string request = primary.Requests()[0];
  EXPECT_EQ(request.rfind("POST /indexnow HTTP/1.0\r\n", 0), 0u) << request;
  EXPECT_TRUE(Has(request, "\r\nContent-Type: application/json; charset=utf-8\r\n"));
  // The address goes as UTF-8 in the JSON text, not as an escape.
  EXPECT_TRUE(Has(request, "\"" + site.Url(cafe) + "\"")) << request;
  EXPECT_EQ(UrlList(request),
            (std::set<std::string>{site.Url("/a"), site.Url("/b"), site.Url(cafe)}));
  EXPECT_TRUE(Has(request, "\"host\":\"127.0.0.1\""));
  EXPECT_FALSE(Has(request, "keyLocation"));
  EXPECT_EQ(fallback.Connections(), 0);
  const TChangeLedger ledger = Ledger();
  const TLedgerEntry* a = ledger.Find(site.Url("/a"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->state, TLedgerState::Sent);
  EXPECT_EQ(a->endpoint, Endpoint(primary));
  EXPECT_EQ(a->answer, 200);
  EXPECT_EQ(a->attempts, 1);
  EXPECT_EQ(ledger.Find(site.Url("/moved")), nullptr);

  // Nothing changed: nothing goes.
  r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(Has(r.out, "Nothing to send")) << r.out;
  EXPECT_EQ(primary.Connections(), 1);

  // A change within the cooldown waits, --all or not.
  site.SetBody("/b", "page b, changed");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"submit", kDomain}, {"submit", kDomain, "--all"}}) {
    r = Invoke(args);
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_TRUE(Has(r.out, "waiting " + site.Url("/b"))) << r.out;
    EXPECT_EQ(primary.Connections(), 1);
  }

  // After the cooldown only the changed page goes; the deleted one went once.
  minutesLater_ = 11;
  r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(Has(r.out, "changed " + site.Url("/b") + "\n")) << r.out;
  ASSERT_EQ(primary.Connections(), 2);
  EXPECT_EQ(UrlList(primary.Requests()[1]), std::set<std::string>{site.Url("/b")});

  // --all sends the unchanged page too, but never one within its cooldown.
  r = Invoke({"submit", kDomain, "--all"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  ASSERT_EQ(primary.Connections(), 3);
  EXPECT_EQ(UrlList(primary.Requests()[2]), std::set<std::string>{site.Url("/a")});

  // The ledger as CSV: the deleted page, sent once, is left alone.
  r = Invoke({"ledger", kDomain, "--csv"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.out.rfind("url,state,fingerprint,changed,sent,endpoint,answer,attempts\n", 0), 0u);
  EXPECT_TRUE(Has(r.out, "\n" + site.Url(cafe) + ",unchanged,,")) << r.out;
}

TEST_F(IndexNowSubmit, DryRunFindsTheChangesAndSendsNothing) {
  site.SetBody("/a", "page a");
  Projects({"/a"});
  Result r = Invoke({"submit", kDomain, "--dry-run"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(Has(r.out, "new " + site.Url("/a"))) << r.out;
  EXPECT_EQ(primary.Connections() + fallback.Connections(), 0);
  EXPECT_EQ(Ledger().Find(site.Url("/a"))->state, TLedgerState::New);

  r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(primary.Connections(), 1);
  EXPECT_EQ(Ledger().Find(site.Url("/a"))->state, TLedgerState::Sent);
}

TEST_F(IndexNowSubmit, TooManyRequestsWaitsItsRetryAfterThenTheFallbackTakesIt) {
  primary.SetScripts({Status("429 Too Many Requests", "Retry-After: 1\r\n")});
  site.SetBody("/a", "page a");
  Projects({"/a"});
  const Result r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitOk) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, Endpoint(primary) + ": 429 Too Many Requests (" +
                             table.Lookup("indexnowhint429") + "); next endpoint in 1 s"))
      << r.out;
  EXPECT_TRUE(Has(r.out, Endpoint(fallback) + ": 200")) << r.out;
  ASSERT_EQ(fallback.Connections(), 1);
  const TChangeLedger ledger = Ledger();
  const TLedgerEntry* a = ledger.Find(site.Url("/a"));
  EXPECT_EQ(a->state, TLedgerState::Sent);
  EXPECT_EQ(a->endpoint, Endpoint(fallback));
  EXPECT_EQ(a->attempts, 2);
}

TEST_F(IndexNowSubmit, AKeyRefusedStopsWithItsHintAndIsTriedAgainNextTime) {
  primary.SetScripts({Status("403 Forbidden")});
  site.SetBody("/a", "page a");
  Projects({"/a"});
  Result r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_TRUE(Has(r.out, "403 Forbidden (" + table.Lookup("indexnowhint403") + ")")) << r.out;
  EXPECT_EQ(fallback.Connections(), 0);
  EXPECT_EQ(Ledger().Find(site.Url("/a"))->state, TLedgerState::Refused);
  EXPECT_EQ(Ledger().Find(site.Url("/a"))->answer, 403);

  // The key file is up now: the refused page goes, without waiting for a cooldown.
  primary.SetScripts({Status("200 OK")});
  r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitOk) << r.out << r.err;
  EXPECT_EQ(Ledger().Find(site.Url("/a"))->state, TLedgerState::Sent);
}

TEST_F(IndexNowSubmit, NothingIsCheckedOrSentWithoutOneKey) {
  site.SetBody("/a", "page a");
  Projects({"/a", "/b"}, "");
  Result r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_TRUE(Has(r.err, table.Lookup("indexnownokey"))) << r.err;
  EXPECT_EQ(site.Requests("/a"), 0);
  EXPECT_EQ(primary.Connections(), 0);

  // Two keys in one domain: the projects with the other one are named.
  Projects({"/a", "/b"});
  dir.Write("data/domains/projects/127.0.0.1/P1.zro",
            "[P1]\r\nurl=" + site.Url("/b") + "\r\npassword=another-key-0000\r\n");
  r = Invoke({"submit", kDomain});
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_TRUE(Has(r.err, table.Lookup("indexnowotherkeys") + " P1")) << r.err;
  EXPECT_EQ(primary.Connections(), 0);
}

TEST_F(IndexNowSubmit, NamedUrlsAndSettingsAreChecked) {
  site.SetBody("/a", "page a");
  site.SetBody("/b", "page b");
  Projects({"/a", "/b"}, kKey, "http://127.0.0.1:1/indexnow," + Endpoint(primary));

  Result r = Invoke({"submit", kDomain, "https://other.example/a"});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_TRUE(Has(r.err, table.Lookup("indexnownotofdomain") + " https://other.example/a"));

  r = Invoke({"submit", kDomain, site.Url("/a")});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_TRUE(Has(r.err, table.Lookup("indexnowbadendpoint") + " http://127.0.0.1:1/indexnow"))
      << r.err;
  EXPECT_EQ(site.Requests("/b"), 0);
  ASSERT_EQ(primary.Connections(), 1);
  EXPECT_EQ(UrlList(primary.Requests()[0]), std::set<std::string>{site.Url("/a")});

  for (const std::vector<std::string>& args : {std::vector<std::string>{"submit"},
                                               {"ledger", kDomain, "--all"},
                                               {"submit", kDomain, "--csv"},
                                               {"check", kDomain, site.Url("/a")}}) {
    EXPECT_EQ(Invoke(args).code, kExitUsage) << ::testing::PrintToString(args);
  }
}

// A run killed while its second request is under way: the answer to the first is in the
// ledger, the pages of the second still wait.
TEST_F(IndexNowSubmit, ALedgerAfterAKillKeepsEveryAcceptedLine) {
  primary.SetScripts({Status("200 OK"), {test::Hang()}});
  site.SetBody("/a", "page a");
  site.SetBody("/b", "page b");
  // The same site under a second host name: a second request.
  const std::string other = "http://localhost:" + std::to_string(site.Port()) + "/b";
  Projects({"/a", other});

  QProcess p;
  QStringList args = {"--home", QString::fromStdString(dir.Root()), "indexnow", "submit", kDomain};
  p.start(QStringLiteral(QS_CLI_EXECUTABLE), args);
  ASSERT_TRUE(p.waitForStarted());
  QDeadlineTimer deadline(20000);
  std::string out;
  while (primary.Connections() < 2 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    out += p.readAllStandardOutput().toStdString();
  }
  ASSERT_EQ(primary.Connections(), 2) << out << p.readAllStandardError().toStdString();
  ::kill(pid_t(p.processId()), SIGKILL);
  p.waitForFinished();

  const std::set<std::string> first = UrlList(primary.Requests()[0]);
  ASSERT_EQ(first.size(), 1u);
  const TChangeLedger ledger = Ledger();
  for (const std::string& url : {site.Url("/a"), other}) {
    SCOPED_TRACE(url);
    const TLedgerEntry* e = ledger.Find(url);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->state, first.count(url) ? TLedgerState::Sent : TLedgerState::New);
  }
}

}  // namespace
}  // namespace qs
