// A run to IndexNow engines: the request carries the project's password as the key, and the
// answers by which the engines say what is wrong get a hint on what to fix, while the class
// of every answer stays as for any engine.
#include <gtest/gtest.h>

#include "submitfixture.h"
#include "support/scriptserver.h"

namespace qs {
namespace {

using test::Close;
using test::ScriptServer;
using test::TValues;
using test::Write;

class IndexNowRun : public test::SubmitFixture {};

TEST_F(IndexNowRun, KeyRecordsCarryTheKeyAndTheirRefusalsSayWhatToFix) {
  const std::string key = "5f3c9a0d4b7e4c21a8d6e0f1b2c3d4e5";
  const TLanguageTable& table = state.languageTable;
  const struct {
    std::string status;
    bool sendsKey;
    std::string result;
    TRowImage image;
  } cases[] = {
      {"200 OK", true, "OK", TRowImage::Ok},
      {"202 Accepted", true, "Accepted", TRowImage::Ok},
      {"403 Forbidden", true, "Forbidden: " + table.Lookup("indexnowhint403"), TRowImage::Failed},
      {"422 Unprocessable Entity", true, "Unprocessable Entity: " + table.Lookup("indexnowhint422"),
       TRowImage::Failed},
      {"429 Too Many Requests", true, "Too Many Requests: " + table.Lookup("indexnowhint429"),
       TRowImage::Failed},
      // A form that sends no key: a 403 is only what the server said.
      {"403 Forbidden", false, "Forbidden", TRowImage::Failed},
  };
  std::vector<std::unique_ptr<ScriptServer>> engines;
  std::vector<TValues> records;
  for (const auto& c : cases) {
    engines.push_back(std::make_unique<ScriptServer>(
        std::vector<test::Script>{{Write("HTTP/1.0 " + c.status + "\r\n\r\n"), Close()}}));
    TValues record{{"e_name", "engine" + std::to_string(records.size())},
                   {"enginetype", "ENGINE"},
                   {"e_url", "https://engine.example/"},
                   {"cgi_url", engines.back()->Base() + "/indexnow"},
                   {"method", "GET"},
                   {"url", "url"}};
    if (c.sendsKey) record["password"] = "key";
    records.push_back(record);
  }
  WriteSettings("1", 5, 30);
  WriteTables(records);
  WriteProject("dom.example", "Index",
               {{"url", "https://dom.example/"},
                {"password", key},
                {"submitengines", "-1"},
                {"submitcustom", "0"},
                {"genreport", "0"}});
  OpenCatalogue();
  MakeRun();
  run->AddChecked("dom.example", {"Index"}, [](const std::string&) { return true; });
  run->Start();
  ASSERT_TRUE(
      RunUntil([&] { return run->Total() == run->Completed() && run->LiveRequests() == 0; }));

  const auto& rows = run->Rows();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].status);
    EXPECT_EQ(rows[i].result, cases[i].result);
    EXPECT_EQ(rows[i].image, cases[i].image);
    ASSERT_EQ(engines[i]->Requests().size(), 1u);
    const std::string request = engines[i]->Requests()[0];
    const std::string target = request.substr(0, request.find(" HTTP/1.0\r\n"));
    EXPECT_EQ(target, cases[i].sendsKey
                          ? "GET /indexnow?url=https%3A%2F%2Fdom%2Eexample%2F&key=" + key
                          : "GET /indexnow?url=https%3A%2F%2Fdom%2Eexample%2F");
  }
  const RunEntry& entry = run->Queue().Entries().at(0);
  EXPECT_EQ(entry.lines[kOkLine], run->Queue().OkLine(2));
  EXPECT_EQ(entry.lines[kFailedLine], run->Queue().FailedLine(4));
}

}  // namespace
}  // namespace qs
