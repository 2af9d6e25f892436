// A web site on 127.0.0.1 whose pages a test sets and changes: each request's path is looked
// up and answered with the page's status, header lines and body, then the connection closes.
// A path without a page answers 404.
#pragma once

#include <QTcpServer>
#include <map>
#include <string>

namespace qs::test {

class LoopbackSite {
 public:
  struct Page {
    int status = 200;
    std::string body;
    std::string header;  // extra lines, each ending in "\r\n"
  };

  LoopbackSite();
  uint16_t Port() const { return server_.serverPort(); }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

  void Set(const std::string& path, Page page) { pages_[path] = std::move(page); }
  void SetBody(const std::string& path, std::string body) {
    pages_[path] = {200, std::move(body), {}};
  }
  void Remove(const std::string& path) { pages_.erase(path); }
  // Requests for `path` so far.
  int Requests(const std::string& path) const;

 private:
  void Accept();
  QTcpServer server_;
  std::map<std::string, Page> pages_;
  std::map<std::string, int> requests_;
};

}  // namespace qs::test
