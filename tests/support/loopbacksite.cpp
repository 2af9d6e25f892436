#include "support/loopbacksite.h"

#include <QTcpSocket>
#include <memory>
#include <stdexcept>

namespace qs::test {

LoopbackSite::LoopbackSite() {
  if (!server_.listen(QHostAddress::LocalHost, 0))
    throw std::runtime_error("loopback site cannot listen on 127.0.0.1");
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
}

std::string LoopbackSite::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

int LoopbackSite::Requests(const std::string& path) const {
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void LoopbackSite::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    auto request = std::make_shared<std::string>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
      const QByteArray bytes = socket->readAll();
      request->append(bytes.constData(), size_t(bytes.size()));
      if (request->find("\r\n\r\n") == std::string::npos) return;
      // "GET /path HTTP/1.0"
      const size_t from = request->find(' ') + 1;
      const std::string path = request->substr(from, request->find(' ', from) - from);
      ++requests_[path];
      const auto it = pages_.find(path);
      const Page page =
          it == pages_.end() ? Page{404, "<html>no such page</html>", {}} : it->second;
      const std::string answer = "HTTP/1.0 " + std::to_string(page.status) +
                                 " Answer\r\nContent-Type: text/html\r\nContent-Length: " +
                                 std::to_string(page.body.size()) + "\r\n" + page.header + "\r\n" +
                                 page.body;
      socket->write(answer.data(), qint64(answer.size()));
      socket->disconnectFromHost();
      request->clear();
    });
  }
}

}  // namespace qs::test
