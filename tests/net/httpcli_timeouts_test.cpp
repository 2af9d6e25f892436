// THttpCli's time-outs against scripted peers that never finish: one that never answers the
// TLS hello, one that never answers the request, one that stops in the middle of its
// answer, one that drips a byte now and then. The time-outs are a fraction of a second here;
// the bound of each run only guards against a hang.
#include <gtest/gtest.h>

#include <QTimer>

#include "net/httpcli.h"
#include "support/httprecorder.h"
#include "support/scriptserver.h"

namespace qs {
namespace {

using test::Close;
using test::Hang;
using test::Pause;
using test::Script;
using test::ScriptServer;
using test::Write;

// `count` pieces of `piece`, each after `pauseMs` of quiet.
Script Drip(const std::string& piece, int count, int pauseMs) {
  Script s;
  for (int i = 0; i < count; ++i) {
    s.push_back(Pause(pauseMs));
    s.push_back(Write(piece));
  }
  return s;
}

Script Then(Script first, const Script& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

const std::string kHeader = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";

TEST(HttpTimeouts, EveryStalledPhaseEndsWithItsOwnReasonAndEveryCompleteAnswerIsKept) {
  struct Case {
    const char* name;
    Script script;
    bool tls;        // the address is https:// (the server speaks no TLS and says nothing)
    bool waitFirst;  // the server waits for the request before its script
    int error;
    std::string reason;  // the start of the reason phrase
    std::string body;
  };
  const THttpTimeouts timeouts{300, 300, 0};
  const std::vector<Case> cases = {
      {"TLS hello never answered",
       {Hang()},
       true,
       false,
       socket_error::kTimedOut,
       "Timed out: no TLS handshake with 127.0.0.1 within 0.3 s",
       ""},
      {"request never answered",
       {Hang()},
       false,
       true,
       socket_error::kTimedOut,
       "Timed out: no answer from 127.0.0.1 within 0.3 s",
       ""},
      {"answer stops halfway",
       {Write(kHeader + "half"), Hang()},
       false,
       true,
       socket_error::kTimedOut,
       "Timed out: the answer from 127.0.0.1 stopped for 0.3 s",
       "half"},
      // Pauses shorter than the silence allowed, but longer together: it is silence that
      // counts, not the length of the whole answer.
      {"slow but never silent", Then({Write(kHeader)}, Then(Drip("ab", 8, 100), {Close()})), false,
       true, 0, "OK", "abababababababab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer server({c.script});
    server.SetWaitForRequest(c.waitFirst);
    THttpCli cli;
    cli.SetTimeouts(timeouts);
    cli.SetURL((c.tls ? "https://127.0.0.1:" : "http://127.0.0.1:") +
               std::to_string(server.Port()) + "/page");
    const auto o = test::RunHttp(
        cli, [&] { cli.Get(); }, 5000);
    ASSERT_TRUE(o.finished);
    // A timer of a request that ended never ends it a second time.
    test::RunUntil([] { return false; }, 400);
    EXPECT_EQ(o.dones, 1);
    EXPECT_EQ(o.error, c.error);
    EXPECT_EQ(cli.ReasonPhrase().substr(0, c.reason.size()), c.reason) << cli.ReasonPhrase();
    EXPECT_EQ(o.body, c.body);
    if (c.error != 0) {
      EXPECT_EQ(cli.StatusCode(), 404);
    }
    EXPECT_EQ(cli.State(), THttpState::Ready);
  }
}

TEST(HttpTimeouts, AnAnswerSlowerThanTheSlowestRateEndsWhileAFasterOneIsRead) {
  struct Case {
    const char* name;
    Script script;
    int error;
  };
  // 100 bytes a second over every 600 ms: a byte each 50 ms is 20 a second, 20 bytes each
  // 50 ms 400 a second; both last longer than one stretch, and neither is ever silent.
  const std::vector<Case> cases = {
      {"a byte now and then", Then({Write(kHeader)}, Then(Drip("x", 60, 50), {Close()})),
       socket_error::kTimedOut},
      {"fast enough", Then({Write(kHeader)}, Then(Drip(std::string(20, 'y'), 30, 50), {Close()})),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer server({c.script});
    THttpCli cli;
    cli.SetTimeouts({300, 600, 100});
    cli.SetURL(server.Base() + "/archive");
    const auto o = test::RunHttp(
        cli, [&] { cli.Get(); }, 10000);
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.dones, 1);
    EXPECT_EQ(o.error, c.error) << cli.ReasonPhrase();
    if (c.error != 0) {
      EXPECT_EQ(cli.ReasonPhrase(),
                "Timed out: the answer from 127.0.0.1 came slower than 100 bytes a second");
      EXPECT_LT(o.body.size(), 60u);
    } else {
      EXPECT_EQ(o.body, std::string(600, 'y'));
    }
  }
}

TEST(HttpTimeouts, StopStillEndsARequestAndItsTimerWithIt) {
  ScriptServer server({{Hang()}});
  THttpCli cli;
  cli.SetTimeouts({200, 200, 0});
  cli.SetURL(server.Base() + "/");
  const auto o = test::RunHttp(cli, [&] {
    cli.Get();
    QTimer::singleShot(100, [&] { cli.Abort(); });
  });
  ASSERT_TRUE(o.finished);
  test::RunUntil([] { return false; }, 400);
  EXPECT_EQ(o.dones, 1);
  EXPECT_EQ(o.error, http_error::kAborted);
  EXPECT_EQ(cli.ReasonPhrase(), "Connection aborted on request");
}

}  // namespace
}  // namespace qs
