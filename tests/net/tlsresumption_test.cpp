// TLS sessions against nginx with session tickets: a connection resumes the session of the
// last one to the same host and port and no other, a server that fails a handshake is met
// with a full handshake afterwards, and a change of the trusted certificates file is not
// bypassed by a session made under the earlier trust.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "net/httpcli.h"
#include "net/tlstrust.h"
#include "support/httprecorder.h"
#include "support/peers.h"

namespace qs {
namespace {

class TlsResumption : public ::testing::Test {
 protected:
  void SetUp() override {
    QS_REQUIRE_PEER(ca);
    // A trust file of this test's own, so the context (and the sessions it keeps) is new.
    Trust(ca.CaFile());
    SetExtraCaFile(folder.Path("trust.pem"));
  }
  void TearDown() override { SetExtraCaFile(""); }

  // The trust file now holds the certificates of `pem`.
  void Trust(const std::string& pem) {
    std::ifstream in(pem, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    folder.Write("trust.pem", bytes);
  }

  // One GET; its error code.
  static int Get(const std::string& url) {
    THttpCli cli;
    cli.SetURL(url);
    const auto o = test::RunHttp(cli, [&] { cli.Get(); });
    EXPECT_TRUE(o.finished);
    return o.error;
  }

  // nginx with session tickets, on `port` when it is not 0, with `ticketKey` when given.
  static test::NginxTlsOptions Resuming(uint16_t port = 0, std::string ticketKey = {}) {
    test::NginxTlsOptions options;
    options.resumption = true;
    if (port != 0) options.ports = {port};
    options.ticketKey = std::move(ticketKey);
    return options;
  }

  const test::TestCa& ca = test::SharedCa();
  test::TempFolder folder;
};

TEST_F(TlsResumption, OnlyTheSameHostAndPortResume) {
  // TLS 1.2 sessions come during the handshake, TLS 1.3 tickets after it.
  for (const char* protocol : {"TLSv1.2", "TLSv1.3"}) {
    SCOPED_TRACE(protocol);
    test::NginxTlsOptions options = Resuming();
    options.protocols = protocol;
    test::NginxPeer nginx({ca.Localhost(), ca.Localhost()}, options);
    QS_REQUIRE_PEER(nginx);
    struct Step {
      const char* name;
      std::string url;
      std::string logged;  // SNI name and whether nginx resumed
    };
    const std::string first = nginx.TlsBase(0) + "/page.html";
    const std::string second = nginx.TlsBase(1) + "/page.html";
    const std::string byAddress = nginx.TlsBase(0, "127.0.0.1") + "/page.html";
    const std::vector<Step> steps = {
        {"first connection: full", first, "localhost ."},
        {"the same host and port again: resumed", first, "localhost r"},
        {"the same host, another port: full", second, "localhost ."},
        {"the same server by its address: full", byAddress, "- ."},
        {"the address again: resumed", byAddress, "- r"},
        {"the other port again: resumed", second, "localhost r"},
        {"the first still resumes", first, "localhost r"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(steps[i].name);
      EXPECT_EQ(Get(steps[i].url), 0);
      const auto logged = nginx.TlsSessions();
      ASSERT_EQ(logged.size(), i + 1);
      EXPECT_EQ(logged.back(), steps[i].logged);
    }
  }
}

TEST_F(TlsResumption, AServerWithAnotherCertificateIsVerifiedAndItsSessionDropped) {
  // The ticket key lets a server started again take the tickets of the one before.
  std::mt19937 random(std::random_device{}());
  for (const char* file : {"ticket.key", "other-ticket.key"}) {
    std::string bytes(80, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    folder.Write(file, bytes);
  }
  const std::string key = folder.Path("ticket.key");
  const std::string otherKey = folder.Path("other-ticket.key");
  const uint16_t port = test::FreeLoopbackPort();
  const std::string url = "https://localhost:" + std::to_string(port) + "/page.html";
  struct Start {
    const char* name;
    test::CertAndKey cert;
    std::string ticketKey;
    int error;
    std::string logged;
  };
  const std::vector<Start> starts = {
      {"the trusted certificate", ca.Localhost(), key, 0, "localhost ."},
      {"the same server again: resumed", ca.Localhost(), key, 0, "localhost r"},
      // The ticket cannot be read by the new key: a full handshake, whose certificate fails.
      {"a self-signed certificate, a new key", ca.SelfSigned(), otherKey, http_error::kTlsUntrusted,
       ""},
      // The first key again would take the earlier tickets: none is offered after the failure.
      {"the trusted certificate and the first key: full", ca.Localhost(), key, 0, "localhost ."},
      {"and resumed after it", ca.Localhost(), key, 0, "localhost r"},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.name);
    test::NginxPeer nginx({s.cert}, Resuming(port, s.ticketKey));
    QS_REQUIRE_PEER(nginx);
    EXPECT_EQ(Get(url), s.error);
    const auto logged = nginx.TlsSessions();
    if (s.logged.empty()) {
      EXPECT_TRUE(logged.empty());
    } else {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0], s.logged);
    }
  }
}

TEST_F(TlsResumption, AChangedTrustFileIsNotBypassedByAnEarlierSession) {
  test::NginxPeer nginx({ca.Localhost()}, Resuming());
  QS_REQUIRE_PEER(nginx);
  const std::string url = nginx.TlsBase() + "/page.html";
  ASSERT_EQ(Get(url), 0);
  ASSERT_EQ(Get(url), 0);
  ASSERT_EQ(nginx.TlsSessions().back(), "localhost r");
  // The file now names another certificate only: the server is no longer trusted, although
  // a session with it is at hand.
  Trust(ca.SelfSigned().cert);
  EXPECT_EQ(Get(url), http_error::kTlsUntrusted);
  // Trusted again: a full handshake, the earlier session being gone with the earlier trust.
  Trust(ca.CaFile());
  EXPECT_EQ(Get(url), 0);
  const auto logged = nginx.TlsSessions();
  EXPECT_EQ(logged.back(), "localhost .");
}

}  // namespace
}  // namespace qs
