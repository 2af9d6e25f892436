// The key file check against scripted loopback sites, plain and over TLS.
#include "indexnow/indexnowcheck.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>

#include "net/tlstrust.h"
#include "support/peers.h"
#include "support/scriptserver.h"
#include "support/testca.h"

namespace qs {
namespace {

using test::Close;
using test::Script;
using test::ScriptServer;
using test::Write;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

TKeyFileCheck RunCheck(const std::string& host, const std::string& key = kKey) {
  TIndexNowCheck check;
  std::optional<TKeyFileCheck> result;
  check.OnDone = [&](const TKeyFileCheck& r) { result = r; };
  check.Start(host, key, {});
  QDeadlineTimer deadline(10000);
  while (!result && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  EXPECT_TRUE(result.has_value()) << "no end within 10 s";
  return result.value_or(TKeyFileCheck{});
}

Script Answer(const std::string& statusLine, const std::string& body) {
  return {Write("HTTP/1.0 " + statusLine + "\r\nContent-Type: text/plain\r\n\r\n" + body), Close()};
}

struct SiteCase {
  const char* name;
  Script answer;
  TKeyFileState state;
  std::string reason;
};

const std::vector<SiteCase>& SiteCases() {
  static const std::vector<SiteCase> cases = {
      {"present and matching", Answer("200 OK", std::string(kKey) + "\r\n"), TKeyFileState::Found,
       ""},
      {"missing", Answer("404 Not Found", "<html>no such page</html>"), TKeyFileState::Missing, ""},
      {"different content", Answer("200 OK", "fedcba9876543210fedcba9876543210"),
       TKeyFileState::Different, ""},
      {"a page far longer than any key",
       Answer("200 OK", std::string(kKey) + std::string(8000, ' ')), TKeyFileState::Different, ""},
      {"another status", Answer("403 Forbidden", ""), TKeyFileState::Unreachable, "403 Forbidden"},
  };
  return cases;
}

TEST(IndexNowCheck, ASiteWithoutTlsIsCheckedOverPlainHttp) {
  for (const SiteCase& c : SiteCases()) {
    SCOPED_TRACE(c.name);
    // The https attempt meets a plain server, which closes on the TLS greeting; the plain
    // request that follows gets the answer.
    ScriptServer site({{Close()}, c.answer});
    site.StartFirstAtOnce(1);
    const TKeyFileCheck r = RunCheck("127.0.0.1:" + std::to_string(site.Port()));
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.url, "http://127.0.0.1:" + std::to_string(site.Port()) + "/" + kKey + ".txt");
    ASSERT_EQ(site.Connections(), 2);
    const std::string line = "GET /" + std::string(kKey) + ".txt HTTP/1.0\r\n";
    EXPECT_EQ(site.Requests()[1].substr(0, line.size()), line);
  }
}

TEST(IndexNowCheck, NoServerAtAllIsUnreachableWithBothReasons) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const std::string host = "127.0.0.1:" + std::to_string(probe.serverPort());
  probe.close();
  const TKeyFileCheck r = RunCheck(host);
  EXPECT_EQ(r.state, TKeyFileState::Unreachable);
  EXPECT_EQ(r.reason,
            "https: Connection refused (Error #10061); http: Connection refused (Error #10061)");
  const TLanguageTable table;
  EXPECT_EQ(KeyFileCheckText(r, table), table.Lookup("indexnowunreachable") + " http://" + host +
                                            "/" + kKey + ".txt (" + r.reason + ")");
}

TEST(IndexNowCheck, OverTlsTheFileIsReadFromHttpsAndABadCertificateIsNotPassedBy) {
  const test::TestCa& ca = test::SharedCa();
  QS_REQUIRE_PEER(ca);
  SetExtraCaFile(ca.CaFile());
  for (const SiteCase& c : SiteCases()) {
    SCOPED_TRACE(c.name);
    ScriptServer site({c.answer}, ca.Localhost());
    const TKeyFileCheck r = RunCheck("localhost:" + std::to_string(site.Port()));
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.url, site.TlsBase() + "/" + kKey + ".txt");
    EXPECT_EQ(site.Connections(), 1);
  }
  // The engines would not trust this site either: the check says why instead of trying
  // plain http, which would hide the fault.
  ScriptServer otherName({Answer("200 OK", kKey)}, ca.OtherName());
  const TKeyFileCheck r = RunCheck("localhost:" + std::to_string(otherName.Port()));
  EXPECT_EQ(r.state, TKeyFileState::Unreachable);
  EXPECT_EQ(r.reason, "TLS: certificate does not name localhost");
  EXPECT_EQ(otherName.Connections(), 1);
  SetExtraCaFile("");
}

TEST(IndexNowCheck, ASecondStartDropsTheFirstAndEndsOnce) {
  ScriptServer site({{test::Hang()}});
  site.SetWaitForRequest(false);
  ScriptServer other({{Close()}, Answer("200 OK", kKey)});
  other.StartFirstAtOnce(1);
  TIndexNowCheck check;
  int ends = 0;
  TKeyFileCheck last;
  check.OnDone = [&](const TKeyFileCheck& r) { ++ends, last = r; };
  check.Start("127.0.0.1:" + std::to_string(site.Port()), kKey, {});
  check.Start("127.0.0.1:" + std::to_string(other.Port()), kKey, {});
  QDeadlineTimer deadline(10000);
  while (check.Running() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(last.state, TKeyFileState::Found);
}

}  // namespace
}  // namespace qs
