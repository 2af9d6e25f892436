// Sending to IndexNow endpoints: the batches and the JSON body, then scripted endpoints over
// TLS with the test authority: one POST per 10,000 URLs of a host, the fallback after 429, a
// server error or no answer, and a refusal that stops everything.
#include "indexnow/indexnowsender.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
using TOutcome = TIndexNowAnswer::TOutcome;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

std::vector<std::string> Urls(const std::string& base, int count) {
  std::vector<std::string> urls;
  for (int i = 0; i < count; ++i) urls.push_back(base + "/p" + std::to_string(i));
  return urls;
}

TEST(IndexNowSender, UrlsAreBatchedByHostTenThousandARequest) {
  std::vector<std::string> urls = Urls("https://a.example", 10001);
  urls.insert(urls.begin() + 5, "https://b.example/x");
  urls.push_back("not an address/");
  urls.push_back("https://b.example/y");
  const std::vector<TIndexNowBatch> batches = BatchesByHost(urls);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].host, "a.example");
  EXPECT_EQ(batches[0].urls.size(), 10000u);
  EXPECT_EQ(batches[1].host, "b.example");
  EXPECT_EQ(batches[1].urls,
            (std::vector<std::string>{"https://b.example/x", "https://b.example/y"}));
  EXPECT_EQ(batches[2].host, "a.example");
  EXPECT_EQ(batches[2].urls, std::vector<std::string>{"https://a.example/p10000"});
}

TEST(IndexNowSender, BodyIsJsonWithKeyLocationOnlyWhenGiven) {
  TIndexNowBatch batch{
      "site.example", "", {"https://site.example/caf\xC3\xA9", "https://site.example/a\"b\\c"}};
  std::string body = IndexNowBody(batch, kKey);
  EXPECT_EQ(body, std::string("{\"host\":\"site.example\",\"key\":\"") + kKey +
                      "\",\"urlList\":[\"https://site.example/caf\xC3\xA9\","
                      "\"https://site.example/a\\\"b\\\\c\"]}");
  batch.keyLocation = "https://site.example/keys/k.txt";
  body = IndexNowBody(batch, kKey);
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
  EXPECT_EQ(json.value("keyLocation").toString().toStdString(), batch.keyLocation);
  EXPECT_EQ(json.value("urlList").toArray().at(0).toString().toStdString(), batch.urls[0]);
}

class IndexNowSenderTls : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const test::TestCa& ca = test::SharedCa();
    if (ca.Problem().empty()) SetExtraCaFile(ca.CaFile());
  }
  static void TearDownTestSuite() { SetExtraCaFile(""); }
  void SetUp() override { QS_REQUIRE_PEER(test::SharedCa()); }

  struct Outcome {
    std::vector<TIndexNowAnswer> answers;
    std::optional<TIndexNowEnd> end;
  };
  Outcome Send(std::vector<TIndexNowBatch> batches, const std::vector<std::string>& endpoints) {
    TIndexNowSender sender(table);
    sender.SetTiming({5000, 50, 5000});
    Outcome out;
    sender.OnAnswer = [&](const TIndexNowAnswer& a) { out.answers.push_back(a); };
    sender.OnDone = [&](TIndexNowEnd end) { out.end = end; };
    sender.Start(std::move(batches), kKey, endpoints, {});
    QDeadlineTimer deadline(20000);
    while (!out.end && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(out.end) << "no end within 20 s";
    return out;
  }
  static std::string Endpoint(const ScriptServer& s) { return s.TlsBase() + "/indexnow"; }
  static Script Status(const std::string& line, const std::string& more = {}) {
    return {Write("HTTP/1.0 " + line + "\r\n" + more + "Content-Length: 0\r\n\r\n"), Close()};
  }
  static QJsonObject BodyOf(const std::string& request) {
    return QJsonDocument::fromJson(
               QByteArray::fromStdString(request.substr(request.find("\r\n\r\n") + 4)))
        .object();
  }

  const TLanguageTable table;
};

TEST_F(IndexNowSenderTls, TenThousandAndOneUrlsMakeTwoPosts) {
  ScriptServer primary({Status("200 OK")}, test::SharedCa().Localhost());
  const Outcome out = Send(BatchesByHost(Urls("https://site.example", 10001)),
                           {Endpoint(primary), "https://localhost:1/indexnow"});
  EXPECT_EQ(out.end, TIndexNowEnd::Accepted);
  ASSERT_EQ(primary.Connections(), 2);
  const std::vector<std::string> requests = primary.Requests();
  EXPECT_EQ(BodyOf(requests[0]).value("urlList").toArray().size(), 10000);
  const QJsonArray second = BodyOf(requests[1]).value("urlList").toArray();
  ASSERT_EQ(second.size(), 1);
  EXPECT_EQ(second.at(0).toString(), "https://site.example/p10000");
  for (const std::string& r : requests) {
    SCOPED_TRACE(r.substr(0, 200));
    EXPECT_EQ(r.rfind("POST /indexnow HTTP/1.0\r\n", 0), 0u);
    EXPECT_NE(r.find("\r\nContent-Type: application/json; charset=utf-8\r\n"), std::string::npos);
    const std::string body = r.substr(r.find("\r\n\r\n") + 4);
    EXPECT_NE(r.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(BodyOf(r).value("host").toString(), "site.example");
    EXPECT_EQ(BodyOf(r).value("key").toString(), kKey);
  }
  ASSERT_EQ(out.answers.size(), 2u);
  EXPECT_EQ(out.answers[0].count, 10000u);
  EXPECT_EQ(out.answers[1].count, 1u);
}

TEST_F(IndexNowSenderTls, EachAnswerOfTheFirstEndpointDecidesWhatFollows) {
  const struct {
    const char* name;
    Script primary;
    std::vector<TOutcome> outcomes;
    int fallbackRequests;
    TIndexNowEnd end;
    int pauseMs;  // before the fallback
    std::string hintKey;
  } cases[] = {
      {"202", Status("202 Accepted"), {TOutcome::Accepted}, 0, TIndexNowEnd::Accepted, 0, ""},
      {"an endless body after 200",
       {Write("HTTP/1.0 200 OK\r\n\r\n"), test::WriteForever(std::string(4096, 'x'))},
       {TOutcome::Accepted},
       0,
       TIndexNowEnd::Accepted,
       0,
       ""},
      {"429 with Retry-After",
       Status("429 Too Many Requests", "Retry-After: 1\r\n"),
       {TOutcome::Failed, TOutcome::Accepted},
       1,
       TIndexNowEnd::Accepted,
       1000,
       "indexnowhint429"},
      {"503",
       Status("503 Service Unavailable"),
       {TOutcome::Failed, TOutcome::Accepted},
       1,
       TIndexNowEnd::Accepted,
       50,
       ""},
      {"no answer",
       {Close()},
       {TOutcome::Failed, TOutcome::Accepted},
       1,
       TIndexNowEnd::Accepted,
       50,
       ""},
      {"400",
       Status("400 Bad Request"),
       {TOutcome::Refused},
       0,
       TIndexNowEnd::Refused,
       0,
       "indexnowhint400"},
      {"403",
       Status("403 Forbidden"),
       {TOutcome::Refused},
       0,
       TIndexNowEnd::Refused,
       0,
       "indexnowhint403"},
      {"422",
       Status("422 Unprocessable Entity"),
       {TOutcome::Refused},
       0,
       TIndexNowEnd::Refused,
       0,
       "indexnowhint422"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptServer primary({c.primary}, test::SharedCa().Localhost());
    ScriptServer fallback({Status("200 OK")}, test::SharedCa().Localhost());
    const Outcome out = Send({{"site.example", "", {"https://site.example/a"}}},
                             {Endpoint(primary), Endpoint(fallback)});
    EXPECT_EQ(out.end, c.end);
    EXPECT_EQ(fallback.Connections(), c.fallbackRequests);
    ASSERT_EQ(out.answers.size(), c.outcomes.size());
    for (size_t i = 0; i < c.outcomes.size(); ++i) EXPECT_EQ(out.answers[i].outcome, c.outcomes[i]);
    EXPECT_EQ(out.answers[0].endpoint, Endpoint(primary));
    EXPECT_EQ(out.answers[0].pauseMs, c.pauseMs);
    EXPECT_EQ(out.answers[0].hint, c.hintKey.empty() ? "" : table.Lookup(c.hintKey));
    if (c.outcomes.size() > 1) {
      EXPECT_EQ(out.answers[1].endpoint, Endpoint(fallback));
    }
  }
}

TEST_F(IndexNowSenderTls, WhenEveryEndpointFailsTheRestWaits) {
  ScriptServer primary({Status("500 Internal Server Error")}, test::SharedCa().Localhost());
  ScriptServer fallback({Status("502 Bad Gateway")}, test::SharedCa().Localhost());
  const Outcome out =
      Send({{"a.example", "", {"https://a.example/1"}}, {"b.example", "", {"https://b.example/1"}}},
           {Endpoint(primary), Endpoint(fallback)});
  EXPECT_EQ(out.end, TIndexNowEnd::Unreachable);
  ASSERT_EQ(out.answers.size(), 2u);
  EXPECT_EQ(out.answers[1].status, 502);
  EXPECT_EQ(out.answers[1].pauseMs, 0);  // nothing left to wait for
  // The second host was never sent.
  EXPECT_EQ(primary.Connections() + fallback.Connections(), 2);
}

}  // namespace
}  // namespace qs
