#include "net/httprequest.h"

#include <QByteArray>
#include <cstdio>

namespace qs {

namespace {

std::string BasicCredentials(std::string_view user, std::string_view password) {
  std::string text(user);
  text += ':';
  text += password;
  return QByteArray(text.data(), static_cast<qsizetype>(text.size())).toBase64().toStdString();
}

}  // namespace

std::string HttpDate(const QDateTime& when) {
  static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDateTime utc = when.toUTC();
  const QDate d = utc.date();
  const QTime t = utc.time();
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d", kDays[d.dayOfWeek() - 1],
                d.day(), kMonths[d.month() - 1], d.year(), t.hour(), t.minute(), t.second());
  return text;
}

std::string HttpRequestHeader(const THttpRequestHead& head) {
  const bool post = head.kind == THttpRequest::Post;
  std::string h = post ? "POST" : head.kind == THttpRequest::Head ? "HEAD" : "GET";
  h += ' ';
  if (head.viaProxy) {
    THttpUrl absolute = head.target;
    absolute.path = RequestTargetPath(absolute.path);
    h += absolute.Absolute();
  } else {
    h += RequestTargetPath(head.target.path);
  }
  h += " HTTP/1.0\r\n";
  auto line = [&h](std::string_view name, const std::string& value) {
    if (value.empty()) return;
    h += name;
    h += value;
    h += "\r\n";
  };
  line("From: ", head.sender);
  line("Accept: ", head.accept);
  line("Referer: ", head.reference);
  line("Accept-Language: ", head.acceptLanguage);
  if (post) line("Content-Type: ", head.contentType);
  line("User-Agent: ", head.agent);
  h += "Host: " + head.target.host + "\r\n";
  if (head.noCache) h += "Pragma: no-cache\r\n";
  if (post) h += "Content-Length: " + std::to_string(head.contentLength) + "\r\n";
  if (head.modifiedSince) h += "If-Modified-Since: " + HttpDate(*head.modifiedSince) + " GMT\r\n";
  if (!head.user.empty())
    h += "Authorization: Basic " + BasicCredentials(head.user, head.password) + "\r\n";
  if (head.viaProxy && !head.proxyUser.empty())
    h += "Proxy-Authorization: Basic " + BasicCredentials(head.proxyUser, head.proxyPassword) +
         "\r\n";
  line("Cookie: ", head.cookie);
  h += "\r\n";
  return h;
}

std::string HttpConnectRequest(const THttpUrl& target, std::string_view agent,
                               std::string_view proxyUser, std::string_view proxyPassword) {
  const std::string authority = target.host + ":" + std::to_string(PortNumber(target.port, 443));
  std::string h = "CONNECT " + authority + " HTTP/1.0\r\n";
  if (!agent.empty()) h += "User-Agent: " + std::string(agent) + "\r\n";
  h += "Host: " + authority + "\r\n";
  if (!proxyUser.empty())
    h += "Proxy-Authorization: Basic " + BasicCredentials(proxyUser, proxyPassword) + "\r\n";
  h += "\r\n";
  return h;
}

}  // namespace qs
