// THttpCli against the scripted loopback server: the exact request bytes, and what the
// client makes of each scripted answer.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTimeZone>

#include "net/httpcli.h"
#include "support/httprecorder.h"
#include "support/scriptserver.h"

namespace qs {
namespace {

using test::Close;
using test::Hang;
using test::Pause;
using test::Reset;
using test::Script;
using test::ScriptServer;
using test::Write;
using test::WriteForever;

const std::string kAccept = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const std::string kAgent = "User-Agent: Mozilla/3.0 (compatible)\r\n";
const std::string kHost = "Host: 127.0.0.1\r\n";
const std::string kEmpty200 = "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n";

// ---------------------------------------------------------------------------------------
// Request bytes. {PORT} in a URL or an expected request stands for the server's port.

struct RequestCase {
  const char* name;
  std::string url;
  std::function<void(THttpCli&, QBuffer&)> setup;  // may set properties and the body
  THttpRequest kind;
  std::string expected;
  // The client sends fewer body bytes than its Content-Length names: the server answers
  // without waiting for them.
  bool shortBody = false;
};

std::string WithPort(std::string text, uint16_t port) {
  for (size_t at; (at = text.find("{PORT}")) != std::string::npos;)
    text.replace(at, 6, std::to_string(port));
  return text;
}

TEST(HttpRequestHeader, SendsExactBytesInOrder) {
  auto none = [](THttpCli&, QBuffer&) {};
  auto body = [](std::string bytes, qint64 position) {
    return [bytes, position](THttpCli& cli, QBuffer& b) {
      b.setData(bytes.data(), static_cast<qsizetype>(bytes.size()));
      b.open(QIODevice::ReadOnly);
      b.seek(position);
      cli.SetSendStream(&b);
    };
  };
  const std::vector<RequestCase> cases = {
      {"default GET without path", "http://127.0.0.1:{PORT}", none, THttpRequest::Get,
       "GET / HTTP/1.0\r\n" + kAccept + kAgent + kHost + "\r\n"},
      {"no scheme, path and query", "127.0.0.1:{PORT}/a/b.html?x=1&y=2", none, THttpRequest::Get,
       "GET /a/b.html?x=1&y=2 HTTP/1.0\r\n" + kAccept + kAgent + kHost + "\r\n"},
      {"query right after the host", "http://127.0.0.1:{PORT}?q=1", none, THttpRequest::Get,
       "GET ?q=1 HTTP/1.0\r\n" + kAccept + kAgent + kHost + "\r\n"},
      {"user part up to the last at sign", "http://us@er:p:w@127.0.0.1:{PORT}/", none,
       THttpRequest::Get,
       // "us@er" : "p:w"
       "GET / HTTP/1.0\r\n" + kAccept + kAgent + kHost +
           "Authorization: Basic dXNAZXI6cDp3\r\n\r\n"},
      {"every property, in the fixed order", "http://127.0.0.1:{PORT}/p",
       [](THttpCli& c, QBuffer&) {
         c.SetSender("me@example.test");
         c.SetReference("http://ref.test/");
         c.SetAcceptLanguage("en");
         c.SetNoCache(true);
         c.SetModifiedSince(QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), QTimeZone::utc()));
         c.SetUsername("a");
         c.SetPassword("b");
         c.SetCookie("k=v");
         c.SetProxyUsername("ignored without a proxy");
       },
       THttpRequest::Get,
       "GET /p HTTP/1.0\r\nFrom: me@example.test\r\n" + kAccept +
           "Referer: http://ref.test/\r\nAccept-Language: en\r\n" + kAgent + kHost +
           "Pragma: no-cache\r\nIf-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
           "Authorization: Basic YTpi\r\nCookie: k=v\r\n\r\n"},
      {"empty values leave their lines out", "http://127.0.0.1:{PORT}/",
       [](THttpCli& c, QBuffer&) {
         c.SetAccept("");
         c.SetAgent("");
       },
       THttpRequest::Get, "GET / HTTP/1.0\r\n" + kHost + "\r\n"},
      {"POST with its body", "http://127.0.0.1:{PORT}/form", body("a=1&b=2", 0), THttpRequest::Post,
       "POST /form HTTP/1.0\r\n" + kAccept + "Content-Type: application/x-www-form-urlencoded\r\n" +
           kAgent + kHost + "Content-Length: 7\r\n\r\na=1&b=2"},
      {"POST of an empty stream", "http://127.0.0.1:{PORT}/form", body("", 0), THttpRequest::Post,
       "POST /form HTTP/1.0\r\n" + kAccept + "Content-Type: application/x-www-form-urlencoded\r\n" +
           kAgent + kHost + "Content-Length: 0\r\n\r\n"},
      {"POST counts the whole stream, sends from its position", "http://127.0.0.1:{PORT}/f",
       body("0123456789", 4), THttpRequest::Post,
       "POST /f HTTP/1.0\r\n" + kAccept + "Content-Type: application/x-www-form-urlencoded\r\n" +
           kAgent + kHost + "Content-Length: 10\r\n\r\n456789",
       true},
      {"POST larger than one piece", "http://127.0.0.1:{PORT}/big",
       body(std::string(20000, 'z'), 0), THttpRequest::Post,
       "POST /big HTTP/1.0\r\n" + kAccept + "Content-Type: application/x-www-form-urlencoded\r\n" +
           kAgent + kHost + "Content-Length: 20000\r\n\r\n" + std::string(20000, 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer server({{Write(kEmpty200), Close()}});
    if (c.shortBody) {
      server.SetWaitForRequest(false);
      server.SetScripts({{Pause(200), Write(kEmpty200), Close()}});
    }
    THttpCli cli;
    QBuffer stream;
    cli.SetURL(WithPort(c.url, server.Port()));
    c.setup(cli, stream);
    const auto o = test::RunHttp(cli, [&] {
      if (c.kind == THttpRequest::Post)
        cli.Post();
      else
        cli.Get();
    });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.error, 0);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], WithPort(c.expected, server.Port()));
  }
}

TEST(HttpRequestHeader, ThroughProxyTargetIsAbsoluteAndHostHasNoPort) {
  struct ProxyCase {
    const char* name;
    std::string url;
    bool portInProxy;  // "127.0.0.1:PORT" rather than ProxyPort
    std::string user;
    std::string expected;
  };
  const std::vector<ProxyCase> cases = {
      {"port from ProxyPort, URL without port", "http://site.test/a?b", false, "",
       "GET http://site.test/a?b HTTP/1.0\r\n" + kAccept + kAgent + "Host: site.test\r\n\r\n"},
      {"port in Proxy, URL with port and credentials", "http://site.test:8080", true, "pu",
       "GET http://site.test:8080/ HTTP/1.0\r\n" + kAccept + kAgent +
           "Host: site.test\r\nProxy-Authorization: Basic cHU6cHc=\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer proxy({{Write(kEmpty200), Close()}});
    THttpCli cli;
    cli.SetURL(c.url);
    const std::string port = std::to_string(proxy.Port());
    if (c.portInProxy) {
      cli.SetProxy("127.0.0.1:" + port);
      cli.SetProxyPort("1");  // not used when Proxy names a port
    } else {
      cli.SetProxy("127.0.0.1");
      cli.SetProxyPort(port);
    }
    cli.SetProxyUsername(c.user);
    cli.SetProxyPassword("pw");
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    ASSERT_TRUE(o.finished);
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0], c.expected);
  }
}

// ---------------------------------------------------------------------------------------
// Answers. Each row: the scripted answer (after the request arrived), then the outcome.

struct AnswerCase {
  const char* name;
  Script script;
  std::string events;
  int status;
  std::string reason;
  std::string body;
  std::vector<std::string> header;
  int64_t contentLength;
  std::string contentType;
};

const std::string k200 = "HTTP/1.1 200 OK\r\n";
constexpr char kBodyEvents[] =
    "HeaderBegin HeaderData HeaderData HeaderEnd DocBegin DocData DocEnd Done(0)";

TEST(HttpAnswer, EventsAndResultsPerAnswer) {
  const std::vector<AnswerCase> cases = {
      {"body until the close, in pieces with pauses",
       {Write("HTTP/1.1 200 OK\r\nContent-Type: Text/HTML; Charset=UTF-8\r\n"), Pause(20),
        Write("\r\nfirst "), Pause(20), Write("second"), Close()},
       kBodyEvents,
       200,
       "OK",
       "first second",
       {"HTTP/1.1 200 OK", "Content-Type: Text/HTML; Charset=UTF-8"},
       -1,
       "text/html; charset=utf-8"},
      {"LF-only lines, a header split inside a line",
       {Write("HTTP/1.0 200 Fine"), Pause(20), Write(" Day\nContent-Length:  5 \n\nhello"),
        Close()},
       kBodyEvents,
       200,
       "Fine Day",
       "hello",
       {"HTTP/1.0 200 Fine Day", "Content-Length:  5 "},
       5,
       ""},
      {"content length is not used to find the end",
       {Write(k200 + "Content-Length: 2\r\n\r\nlonger than two"), Close()},
       kBodyEvents,
       200,
       "OK",
       "longer than two",
       {"HTTP/1.1 200 OK", "Content-Length: 2"},
       2,
       ""},
      {"content length 0 ends at the empty line",
       {Write(k200 + "Content-Length: 0\r\n\r\nignored"), Pause(30), Close()},
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       200,
       "OK",
       "",
       {"HTTP/1.1 200 OK", "Content-Length: 0"},
       0,
       ""},
      {"error status: only what came with the header",
       {Write("HTTP/1.1 404 Not Found\r\nContent-Length: 100\r\n\r\nwith header"), Pause(50),
        Write(" later"), Close()},
       kBodyEvents,
       404,
       "Not Found",
       "with header",
       {"HTTP/1.1 404 Not Found", "Content-Length: 100"},
       100,
       ""},
      {"error status with nothing after the header",
       {Write("HTTP/1.1 500 Internal Server Error\r\n\r\n"), Pause(50), Write("late"), Close()},
       "HeaderBegin HeaderData HeaderEnd Done(0)",
       500,
       "Internal Server Error",
       "",
       {"HTTP/1.1 500 Internal Server Error"},
       -1,
       ""},
      {"<html> in lower case: no header, all body",
       {Write("<html><head></head>\r\n"), Pause(20), Write("<body>x</body></html>"), Close()},
       "HeaderBegin HeaderEnd DocBegin DocData DocEnd Done(0)",
       0,
       "",
       "<html><head></head>\r\n<body>x</body></html>",
       {},
       -1,
       "text/html"},
      {"<HTML> after a status line keeps the content type",
       {Write(k200 + "Content-Type: text/plain\r\n<HTML>page\n"), Close()},
       "HeaderBegin HeaderData HeaderData HeaderEnd DocBegin DocData DocEnd Done(0)",
       200,
       "OK",
       "<HTML>page\n",
       {"HTTP/1.1 200 OK", "Content-Type: text/plain"},
       -1,
       "text/plain"},
      {"a one-line document without header longer than the buffer",
       {Write("<HTML>" + std::string(20000, 'p')), Close()},
       "HeaderBegin HeaderEnd DocBegin DocData DocEnd Done(0)",
       0,
       "",
       "<HTML>" + std::string(20000, 'p'),
       {},
       -1,
       "text/html"},
      {"closed before any byte", {Close()}, "Done(0)", 0, "", "", {}, -1, ""},
      {"closed after the status line",
       {Write("HTTP/1.0 302 Found\r\n"), Close()},
       "HeaderBegin HeaderData HeaderEnd Done(0)",
       302,
       "Found",
       "",
       {"HTTP/1.0 302 Found"},
       -1,
       ""},
      {"closed inside the last header line, without its line end",
       {Write(k200 + "X-Part: tr"), Close()},
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       200,
       "OK",
       "",
       {"HTTP/1.1 200 OK", "X-Part: tr"},
       -1,
       ""},
      {"garbage instead of a status line",
       {Write("garbage\r\n\r\nrest"), Close()},
       "HeaderBegin HeaderData HeaderEnd DocBegin DocData DocEnd Done(0)",
       0,
       "",
       "rest",
       {"garbage"},
       -1,
       ""},
      {"a status line with a non-number code",
       {Write("HTTP/1.1 2x0 Odd\r\n\r\n"), Close()},
       "HeaderBegin HeaderData HeaderEnd Done(0)",
       0,
       "Odd",
       "",
       {"HTTP/1.1 2x0 Odd"},
       -1,
       ""},
      {"a status line too short for a code",
       {Write("HTTP/1.1 20\r\nContent-Length: x\r\n\r\n"), Close()},
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       0,
       "",
       "",
       {"HTTP/1.1 20", "Content-Length: x"},
       -1,
       ""},
      {"a cookie, and names in any letter case",
       {Write(k200 + "SET-COOKIE: id=7; path=/\r\ncOnTeNt-LeNgTh: 0\r\n\r\n"), Close()},
       "HeaderBegin HeaderData Cookie(id=7; path=/) HeaderData HeaderData HeaderEnd Done(0)",
       200,
       "OK",
       "",
       {"HTTP/1.1 200 OK", "SET-COOKIE: id=7; path=/", "cOnTeNt-LeNgTh: 0"},
       0,
       ""},
      {"the longest line that fits the buffer",
       {Write(k200 + "X: " + std::string(8192 - 5, 'a') + "\r\n\r\n"), Close()},
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       200,
       "OK",
       "",
       {"HTTP/1.1 200 OK", "X: " + std::string(8192 - 5, 'a')},
       -1,
       ""},
      {"one byte more is too long",
       {Write(k200 + "X: " + std::string(8192 - 4, 'a') + "\r\n\r\n"), Close()},
       "HeaderBegin HeaderData Done(4)",
       404,
       "HTTP line too long",
       "",
       {"HTTP/1.1 200 OK"},
       -1,
       ""},
      {"a 100 KB header line",
       {Write(k200 + "X-Big: " + std::string(100000, 'b')), Hang()},
       "HeaderBegin HeaderData Done(4)",
       404,
       "HTTP line too long",
       "",
       {"HTTP/1.1 200 OK"},
       -1,
       ""},
      {"a reset in the middle of the header",
       {Write(k200 + "Content-"), Pause(30), Reset()},
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       200,
       "OK",
       "",
       {"HTTP/1.1 200 OK", "Content-"},
       -1,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer server({c.script});
    THttpCli cli;
    cli.SetURL(server.Base() + "/doc");
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.dones, 1);
    EXPECT_EQ(o.events, c.events);
    EXPECT_EQ(cli.StatusCode(), c.status);
    EXPECT_EQ(cli.ReasonPhrase(), c.reason);
    EXPECT_EQ(o.body, c.body);
    EXPECT_TRUE(o.zeroAfterPieces);
    EXPECT_EQ(cli.RcvdCount(), static_cast<int64_t>(c.body.size()));
    EXPECT_EQ(cli.RcvdHeader(), c.header);
    EXPECT_EQ(cli.ContentLength(), c.contentLength);
    EXPECT_EQ(cli.ContentType(), c.contentType);
    EXPECT_EQ(cli.State(), THttpState::Ready);
  }
}

TEST(HttpAnswer, EndlessAnswersEndWithBoundedMemory) {
  // A header that never ends: short lines without end.
  {
    ScriptServer server(
        {{Write(k200), WriteForever("X-Filler: " + std::string(100, 'f') + "\r\n")}});
    THttpCli cli;
    cli.SetURL(server.Base() + "/");
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.error, http_error::kHeaderTooLong);
    EXPECT_EQ(cli.StatusCode(), 404);
    EXPECT_LE(cli.RcvdHeader().size(), THttpCli::kMaxHeaderBytes / 100 + 1);
  }
  // A body that never ends, into a receive stream with a limit.
  {
    ScriptServer server({{Write(k200 + "\r\n"), WriteForever(std::string(4096, 'b'))}});
    THttpCli cli;
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    cli.SetRcvdStream(&sink);
    cli.SetRcvdStreamLimit(300000);
    cli.SetURL(server.Base() + "/");
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.error, http_error::kReceiveLimit);
    EXPECT_EQ(cli.StatusCode(), 404);
    EXPECT_EQ(sink.data().size(), 300000);
    EXPECT_EQ(cli.RcvdCount(), 300000);
  }
  // A body that never ends, without a stream: the caller aborts it.
  {
    ScriptServer server({{Write(k200 + "\r\n"), WriteForever(std::string(4096, 'b'))}});
    THttpCli cli;
    cli.OnDocData = [](THttpCli& c, const char*, int) {
      if (c.RcvdCount() > 1000000) c.Abort();
    };
    cli.SetURL(server.Base() + "/");
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.dones, 1);
    EXPECT_EQ(o.error, http_error::kAborted);
    EXPECT_EQ(cli.StatusCode(), 404);
    EXPECT_EQ(cli.ReasonPhrase(), "Connection aborted on request");
  }
}

TEST(HttpAnswer, ServerThatNeverAnswersIsAbortedByTheCaller) {
  ScriptServer server({{Hang()}});
  THttpCli cli;
  cli.SetURL(server.Base() + "/");
  bool abortReturnedFirst = false;
  const auto o = test::RunHttp(cli, [&] {
    cli.Get();
    QTimer::singleShot(100, [&] {
      ASSERT_EQ(cli.State(), THttpState::WaitingHeader);
      cli.Abort();
      abortReturnedFirst = true;  // OnRequestDone has not run inside Abort
    });
  });
  ASSERT_TRUE(o.finished);
  EXPECT_TRUE(abortReturnedFirst);
  EXPECT_EQ(o.events, "Done(3)");
  EXPECT_EQ(cli.StatusCode(), 404);
}

// ---------------------------------------------------------------------------------------
// Relocation chains: one script per connection, the requests that followed, the outcome.

TEST(HttpRelocation, ChainsAreFollowedStepByStep) {
  struct RelocationCase {
    const char* name;
    std::string firstPath;
    bool post;
    std::vector<Script> scripts;
    std::vector<std::string> requestLines;  // first line of each request
    std::string events;
    std::string finalLocation;  // after the base address
  };
  const std::string found = "HTTP/1.1 302 Found\r\nLocation: ";
  const std::vector<RelocationCase> cases = {
      {"path, relative, fragment dropped",
       "/dir/page.html",
       false,
       {{Write(found + "/b/c.html\r\n\r\n"), Close()},
        {Write(found + "d.html?x=1#part\r\n\r\n"), Close()},
        {Write(k200 + "\r\nend"), Close()}},
       {"GET /dir/page.html HTTP/1.0", "GET /b/c.html HTTP/1.0", "GET /b/d.html?x=1 HTTP/1.0"},
       "HeaderBegin HeaderData HeaderData HeaderEnd LocationChange "
       "HeaderBegin HeaderData HeaderData HeaderEnd LocationChange "
       "HeaderBegin HeaderData HeaderEnd DocBegin DocData DocEnd Done(0)",
       "/b/d.html?x=1"},
      {"POST turns into GET",
       "/form",
       true,
       {{Write("HTTP/1.1 303 See Other\r\nLocation: /thanks\r\nContent-Length: 0\r\n\r\n"),
         Close()},
        {Write(kEmpty200), Close()}},
       {"POST /form HTTP/1.0", "GET /thanks HTTP/1.0"},
       "HeaderBegin HeaderData HeaderData HeaderData HeaderEnd LocationChange "
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       "/thanks"},
      {"a scheme the client does not speak is a relative path",
       "/dir/x",
       false,
       {{Write(found + "ftp://other.test/p\r\n\r\n"), Close()}, {Write(kEmpty200), Close()}},
       {"GET /dir/x HTTP/1.0", "GET /dir/ftp://other.test/p HTTP/1.0"},
       "HeaderBegin HeaderData HeaderData HeaderEnd LocationChange "
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       "/dir/ftp://other.test/p"},
      {"location noted, connection closed inside the header",
       "/a",
       false,
       {{Write(found + "/b\r\nX-Cut: "), Close()}, {Write(kEmpty200), Close()}},
       {"GET /a HTTP/1.0", "GET /b HTTP/1.0"},
       "HeaderBegin HeaderData HeaderData HeaderData HeaderEnd LocationChange "
       "HeaderBegin HeaderData HeaderData HeaderEnd Done(0)",
       "/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer server(c.scripts);
    THttpCli cli;
    QBuffer body;
    body.setData("k=v");
    body.open(QIODevice::ReadOnly);
    cli.SetSendStream(&body);
    cli.SetURL(server.Base() + c.firstPath);
    const auto o = test::RunHttp(cli, [&] {
      if (c.post)
        cli.Post();
      else
        cli.Get();
    });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.events, c.events);
    std::vector<std::string> lines;
    for (const auto& r : server.Requests()) lines.push_back(r.substr(0, r.find("\r\n")));
    EXPECT_EQ(lines, c.requestLines);
    EXPECT_EQ(cli.Location(), server.Base() + c.finalLocation);
    EXPECT_EQ(cli.RequestType(), THttpRequest::Get);
    if (c.post) {
      EXPECT_EQ(server.Requests()[1].find("Content-"), std::string::npos);
    }
  }
}

TEST(HttpRelocation, AbsoluteToAnotherServerDropsCredentialsAndClearsResults) {
  ScriptServer second({{Write(k200 + "\r\nthere"), Close()}});
  ScriptServer first({{Write("HTTP/1.1 301 Moved\r\nContent-Type: text/plain\r\nLocation: " +
                             second.Base() + "/x\r\n\r\n"),
                       Close()}});
  THttpCli cli;
  cli.SetURL("http://user:secret@127.0.0.1:" + std::to_string(first.Port()) + "/");
  std::vector<std::string> headerAtChange;
  int statusAtChange = -1;
  const auto o = test::RunHttp(cli, [&] {
    auto recorder = cli.OnLocationChange;
    cli.OnLocationChange = [&, recorder](THttpCli& c) {
      statusAtChange = c.StatusCode();
      headerAtChange = c.RcvdHeader();
      if (recorder) recorder(c);
    };
    cli.Get();
  });
  ASSERT_TRUE(o.finished);
  EXPECT_EQ(statusAtChange, 0);
  EXPECT_TRUE(headerAtChange.empty());
  ASSERT_EQ(first.Requests().size(), 1u);
  ASSERT_EQ(second.Requests().size(), 1u);
  EXPECT_NE(first.Requests()[0].find("Authorization: Basic dXNlcjpzZWNyZXQ="), std::string::npos);
  EXPECT_EQ(second.Requests()[0].find("Authorization"), std::string::npos);
  EXPECT_EQ(o.body, "there");
  EXPECT_EQ(cli.ContentType(), "");
  EXPECT_EQ(cli.Location(), second.Base() + "/x");
}

TEST(HttpRelocation, ThroughProxyTheTargetStaysAbsolute) {
  ScriptServer proxy({{Write("HTTP/1.0 302 Found\r\nLocation: /next\r\n\r\n"), Close()},
                      {Write(kEmpty200), Close()}});
  THttpCli cli;
  cli.SetProxy("127.0.0.1:" + std::to_string(proxy.Port()));
  cli.SetURL("http://site.test:81/start");
  const auto o = test::RunHttp(cli, [&] { cli.Get(); });
  ASSERT_TRUE(o.finished);
  ASSERT_EQ(proxy.Requests().size(), 2u);
  EXPECT_EQ(proxy.Requests()[1], "GET http://site.test:81/next HTTP/1.0\r\n" + kAccept + kAgent +
                                     "Host: site.test\r\n\r\n");
}

TEST(HttpRelocation, EndlessAndInjectingRelocationsEnd) {
  {
    ScriptServer server({{Write("HTTP/1.1 302 Found\r\nLocation: /self\r\n\r\n"), Close()}});
    THttpCli cli;
    cli.SetURL(server.Base() + "/self");
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.dones, 1);
    EXPECT_EQ(o.error, http_error::kTooManyRelocations);
    EXPECT_EQ(cli.StatusCode(), 404);
    EXPECT_EQ(server.Connections(), THttpCli::kMaxRelocations + 1);
  }
  {
    // A CR inside a line is not a line end; in a Location it would split the next request.
    ScriptServer server(
        {{Write("HTTP/1.1 302 Found\r\nLocation: /a\rX-Injected: 1\r\n\r\n"), Close()}});
    THttpCli cli;
    cli.SetURL(server.Base() + "/");
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.error, http_error::kRefused);
    EXPECT_EQ(server.Connections(), 1);
  }
}

}  // namespace
}  // namespace qs
