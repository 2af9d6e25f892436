// The request line and header block of each kind of request, directly and through a proxy,
// and the CONNECT request, as bytes without a socket.
#include "net/httprequest.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <functional>

namespace qs {
namespace {

const std::string kAccept = "Accept: */*\r\n";
const std::string kAgent = "User-Agent: Agent/1\r\n";

TEST(HttpRequestWriter, HeaderPerKindAndRoute) {
  struct Case {
    const char* name;
    std::function<void(THttpRequestHead&)> setup;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"GET to the server: the path, no port in Host", [](THttpRequestHead&) {},
       "GET /a/b?c=1 HTTP/1.0\r\n" + kAccept + kAgent + "Host: site.test\r\n\r\n"},
      {"HEAD has neither Content-Type nor Content-Length",
       [](THttpRequestHead& h) {
         h.kind = THttpRequest::Head;
         h.contentLength = 9;
       },
       "HEAD /a/b?c=1 HTTP/1.0\r\n" + kAccept + kAgent + "Host: site.test\r\n\r\n"},
      {"POST names its type and length, an empty body too",
       [](THttpRequestHead& h) {
         h.kind = THttpRequest::Post;
         h.contentLength = 0;
       },
       "POST /a/b?c=1 HTTP/1.0\r\n" + kAccept +
           "Content-Type: application/x-www-form-urlencoded\r\n" + kAgent +
           "Host: site.test\r\nContent-Length: 0\r\n\r\n"},
      {"through a proxy: the absolute address and the proxy's credentials",
       [](THttpRequestHead& h) {
         h.viaProxy = true;
         h.target.port = "8080";
         h.proxyUser = "pu";
         h.proxyPassword = "pw";
       },
       "GET http://site.test:8080/a/b?c=1 HTTP/1.0\r\n" + kAccept + kAgent +
           "Host: site.test\r\nProxy-Authorization: Basic cHU6cHc=\r\n\r\n"},
      {"the proxy's credentials stay home when the request goes to the server",
       [](THttpRequestHead& h) { h.proxyUser = "pu"; },
       "GET /a/b?c=1 HTTP/1.0\r\n" + kAccept + kAgent + "Host: site.test\r\n\r\n"},
      {"every line, in the fixed order; the date in UTC",
       [](THttpRequestHead& h) {
         h.kind = THttpRequest::Post;
         h.contentLength = 12;
         h.sender = "me@site.test";
         h.reference = "http://ref.test/";
         h.acceptLanguage = "en";
         h.noCache = true;
         h.modifiedSince = QDateTime(QDate(1994, 11, 6), QTime(10, 49, 37), QTimeZone(2 * 3600));
         h.user = "a";
         h.password = "b";
         h.cookie = "k=v";
       },
       "POST /a/b?c=1 HTTP/1.0\r\nFrom: me@site.test\r\n" + kAccept +
           "Referer: http://ref.test/\r\nAccept-Language: en\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n" +
           kAgent +
           "Host: site.test\r\nPragma: no-cache\r\nContent-Length: 12\r\n"
           "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
           "Authorization: Basic YTpi\r\nCookie: k=v\r\n\r\n"},
      {"a user without a password still authorizes; empty values leave their lines out",
       [](THttpRequestHead& h) {
         h.user = "u";
         h.accept.clear();
         h.agent.clear();
       },
       "GET /a/b?c=1 HTTP/1.0\r\nHost: site.test\r\nAuthorization: Basic dTo=\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THttpRequestHead head;
    head.target = SplitHttpUrl("http://site.test/a/b?c=1");
    head.accept = "*/*";
    head.agent = "Agent/1";
    head.contentType = "application/x-www-form-urlencoded";
    c.setup(head);
    EXPECT_EQ(HttpRequestHeader(head), c.expected);
  }
}

// A link as a page holds it may carry text no request line may: the path goes out
// percent-encoded as UTF-8, the query as the form made it.
TEST(HttpRequestWriter, APathThatIsNoPlainAsciiIsPercentEncodedAsUtf8) {
  const struct {
    const char* name;
    const char* url;
    bool viaProxy;
    const char* requestLine;
  } cases[] = {
      {"UTF-8 letters", "http://site.test/\xc3\xbcml\xc3\xa4ut.html", false,
       "GET /%C3%BCml%C3%A4ut.html HTTP/1.0"},
      {"Latin-1 letters become UTF-8", "http://site.test/\xfcml\xe4ut.html", false,
       "GET /%C3%BCml%C3%A4ut.html HTTP/1.0"},
      {"a blank, quotes, an escape kept", "http://site.test/a b\"c%41.htm", false,
       "GET /a%20b%22c%41.htm HTTP/1.0"},
      {"through a proxy", "http://site.test/\xc3\xbc", true,
       "GET http://site.test/%C3%BC HTTP/1.0"},
      {"the query stays as the form made it", "http://site.test/f\xc3\xbc?q=\xfc", false,
       "GET /f%C3%BC?q=\xfc HTTP/1.0"},
      {"plain ASCII untouched", "http://site.test/a/b.php?x=%7e", false,
       "GET /a/b.php?x=%7e HTTP/1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THttpRequestHead head;
    head.target = SplitHttpUrl(c.url);
    head.viaProxy = c.viaProxy;
    const std::string h = HttpRequestHeader(head);
    EXPECT_EQ(h.substr(0, h.find("\r\n")), c.requestLine);
  }
}

TEST(HttpRequestWriter, ConnectNamesTheAuthorityWithItsPort) {
  struct Case {
    std::string url, agent, user, expected;
  };
  const std::vector<Case> cases = {
      {"https://site.test/p", "", "",
       "CONNECT site.test:443 HTTP/1.0\r\nHost: site.test:443\r\n\r\n"},
      {"https://u:p@site.test:8443/p", "Agent/1", "pu",
       "CONNECT site.test:8443 HTTP/1.0\r\n" + kAgent +
           "Host: site.test:8443\r\nProxy-Authorization: Basic cHU6cHc=\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(HttpConnectRequest(SplitHttpUrl(c.url), c.agent, c.user, "pw"), c.expected);
  }
}

}  // namespace
}  // namespace qs
