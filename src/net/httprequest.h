// The bytes a request starts with: the request line and the header block of a GET, POST or
// HEAD, sent to the server itself or through a proxy, and the CONNECT request that asks a
// proxy for a tunnel. Values in, bytes out: nothing here knows of sockets.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/httpurl.h"

namespace qs {

enum class THttpRequest { Get, Post, Head };

// Everything the header block of one request is made of. An empty text leaves its line out.
struct THttpRequestHead {
  THttpRequest kind = THttpRequest::Get;
  THttpUrl target;
  // Through a proxy that reads the request itself (not inside a tunnel): the request names
  // the absolute address and carries the proxy's credentials.
  bool viaProxy = false;
  std::string sender;          // From
  std::string accept;          // Accept
  std::string reference;       // Referer
  std::string acceptLanguage;  // Accept-Language
  std::string contentType;     // Content-Type, POST only
  std::string agent;           // User-Agent
  bool noCache = false;        // Pragma: no-cache
  int64_t contentLength = 0;   // Content-Length, POST only
  std::optional<QDateTime> modifiedSince;
  std::string user, password;            // Authorization: Basic, when `user` is not empty
  std::string proxyUser, proxyPassword;  // Proxy-Authorization: Basic, through a proxy
  std::string cookie;                    // Cookie
};

// The request line ("GET /path HTTP/1.0") and the header lines in their fixed order, ended
// by the empty line. The values go in as they are: the caller refuses line breaks in them.
std::string HttpRequestHeader(const THttpRequestHead& head);

// The CONNECT request for a tunnel to `target` (port 443 unless it names one), with the
// agent and the proxy's credentials when they are not empty.
std::string HttpConnectRequest(const THttpUrl& target, std::string_view agent,
                               std::string_view proxyUser, std::string_view proxyPassword);

// "Sun, 06 Nov 1994 08:49:37", always with English names, in UTC.
std::string HttpDate(const QDateTime& when);

}  // namespace qs
