// How an encrypted connection ends: a server that sends its answer and close_notify but keeps
// the TCP connection open has ended its answer; a TLS 1.3 server that refuses a client
// without a certificate (which the client learns only after its side of the handshake) is a
// failure that names the refusal. The servers use certificates of the test authority.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "net/httpcli.h"
#include "net/tlstrust.h"
#include "support/httprecorder.h"
#include "support/peers.h"
#include "support/scriptserver.h"

namespace qs {
namespace {

using test::Close;
using test::ScriptServer;
using test::Write;

class TlsEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    QS_REQUIRE_PEER(ca);
    SetExtraCaFile(ca.CaFile());
  }
  void TearDown() override { SetExtraCaFile(""); }
  const test::TestCa& ca = test::SharedCa();
};

// Passes each connection on to a server on `backendPort`, byte for byte both ways. When the
// server closes, the client's connection is left open: the client sees whatever the server
// sent last, and then nothing.
class HalfOpenRelay {
 public:
  explicit HalfOpenRelay(uint16_t backendPort) {
    if (!server_.listen(QHostAddress::LocalHost, 0))
      throw std::runtime_error("relay cannot listen");
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, backendPort] {
      while (QTcpSocket* client = server_.nextPendingConnection()) {
        client->setParent(&server_);
        auto* backend = new QTcpSocket(&server_);
        backend->connectToHost(QHostAddress::LocalHost, backendPort);
        backend->waitForConnected(2000);
        QObject::connect(client, &QTcpSocket::readyRead, backend,
                         [client, backend] { backend->write(client->readAll()); });
        QObject::connect(backend, &QTcpSocket::readyRead, client,
                         [client, backend] { client->write(backend->readAll()); });
        if (client->bytesAvailable() > 0) backend->write(client->readAll());
      }
    });
  }
  uint16_t Port() const { return server_.serverPort(); }

 private:
  QTcpServer server_;
};

// openssl's own TLS 1.3 test server, demanding a client certificate: without one it ends
// the handshake with the alert "certificate required", as a server configured to verify
// clients does.
class CertificateDemandingServer {
 public:
  explicit CertificateDemandingServer(const test::CertAndKey& cert)
      : port_(test::FreeLoopbackPort()) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(
        QStringLiteral("openssl"),
        {"s_server", "-quiet", "-www", "-tls1_3", "-Verify", "1", "-accept", QString::number(port_),
         "-cert", QString::fromStdString(cert.cert), "-key", QString::fromStdString(cert.key)});
    // Ready once it accepts a connection.
    for (int i = 0; i < 100; ++i) {
      QTcpSocket probe;
      probe.connectToHost(QHostAddress::LocalHost, port_);
      if (probe.waitForConnected(100)) {
        probe.abort();
        return;
      }
      QThread::msleep(50);
    }
  }
  ~CertificateDemandingServer() {
    process_.kill();
    process_.waitForFinished(2000);
  }
  uint16_t Port() const { return port_; }

 private:
  uint16_t port_;
  QProcess process_;
};

TEST_F(TlsEnd, CloseNotifyEndsTheAnswerThoughTheConnectionStaysOpen) {
  ScriptServer server(
      {{Write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nthe page"), Close()}},
      ca.Localhost());
  HalfOpenRelay relay(server.Port());
  THttpCli cli;  // no time-outs: only the end of the TLS data can end this request
  cli.SetURL("https://localhost:" + std::to_string(relay.Port()) + "/page");
  const auto o = test::RunHttp(
      cli, [&] { cli.Get(); }, 10000);
  ASSERT_TRUE(o.finished);
  EXPECT_EQ(o.dones, 1);
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(cli.StatusCode(), 200);
  EXPECT_EQ(o.body, "the page");
  EXPECT_EQ(o.events,
            "HeaderBegin HeaderData HeaderData HeaderEnd DocBegin DocData DocEnd Done(0)");
}

TEST_F(TlsEnd, AServerDemandingAClientCertificateIsNamedAsTheCause) {
  CertificateDemandingServer server(ca.Localhost());
  THttpCli cli;
  cli.SetURL("https://localhost:" + std::to_string(server.Port()) + "/page");
  const auto o = test::RunHttp(
      cli, [&] { cli.Get(); }, 10000);
  ASSERT_TRUE(o.finished);
  EXPECT_EQ(o.dones, 1);
  EXPECT_EQ(o.error, http_error::kTlsHandshake);
  EXPECT_EQ(cli.StatusCode(), 404);
  const std::string reason = cli.ReasonPhrase();
  EXPECT_EQ(reason.rfind("TLS: handshake failed with localhost: ", 0), 0u) << reason;
  EXPECT_NE(reason.find("certificate required"), std::string::npos) << reason;
}

}  // namespace
}  // namespace qs
