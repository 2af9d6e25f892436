// The database update notice as the wiring gives it, against a loopback update server that
// answers the check: a newer update is told once, across looks and starts, and nothing is
// told (or asked) otherwise.
#include "app/updatenotices.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "app/summit.h"
#include "base/clock.h"
#include "base/text.h"
#include "store/biginifile.h"
#include "support/fakeconnection.h"
#include "support/scriptserver.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

using test::Close;
using test::Script;
using test::ScriptServer;
using test::Write;

class RecordingNotifier : public INotifier {
 public:
  void Notify(const std::string& title, const std::string& body) override {
    notices.emplace_back(title, body);
  }
  std::vector<std::pair<std::string, std::string>> notices;
};

Script Answer(const std::string& body) {
  return {Write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body),
          Close()};
}

class UpdateNotices : public testing::Test {
 protected:
  void SetUp() override {
    clock::Set([this] { return now; });
  }
  void TearDown() override { clock::Set({}); }

  // The settings file: update 5 installed, the server at `base`, and `more` lines.
  void Settings(const std::string& more, const std::string& base = "") {
    dir.Write("dfd.ini", "[Application]\r\nlang=english\r\nupdate=5\r\nupdateurl=" +
                             (base.empty() ? server.Base() : base) + "/\r\n" + more);
  }
  std::string Setting(const std::string& key) {
    TBigIniFile ini(dir.Path("dfd.ini"));
    const std::string value = ini.ReadText("Application", key, "(none)");
    ini.Close();
    return value;
  }
  // A program started on the folder, its notices going to `notifier`.
  std::unique_ptr<TSummit> Started() {
    auto summit = std::make_unique<TSummit>(dir.AppFolder());
    summit->state.languageTable.LoadBuiltin();
    TSummitServices services;
    services.dialogs = &answerer;
    services.notifier = &notifier;
    services.internet = &internet;
    summit->Connect(std::move(services));
    return summit;
  }
  // Lets the wiring look once, at once, and waits for the look to end.
  void LookOnce(TSummit& summit) {
    TUpdateNotices* notices = summit.StartUpdateNotices(0);
    ASSERT_NE(notices, nullptr);
    QEventLoop loop;
    bool ended = false;
    TSubscription waiting = notices->OnLookEnded.Subscribe([&] {
      ended = true;
      loop.quit();
    });
    QTimer::singleShot(20000, &loop, [&] {
      ADD_FAILURE() << "the look did not end";
      loop.quit();
    });
    if (!ended) loop.exec();
  }
  std::vector<std::string> RequestLines() const {
    std::vector<std::string> lines;
    for (const auto& r : server.Requests()) lines.push_back(r.substr(0, r.find("\r\n")));
    return lines;
  }

  QDateTime now{QDate(2026, 12, 14), QTime(9, 0), Qt::LocalTime};
  test::TempFolder dir;
  ScriptServer server;
  RecordingNotifier notifier;
  test::FakeConnection internet;
  TScriptedAnswerer answerer;
};

TEST_F(UpdateNotices, ANewerUpdateIsToldOnceAcrossLooksAndStarts) {
  server.SetScripts({Answer("update=7\r\nsoftware=55\r\n")});
  Settings("notify=1\r\n");
  auto summit = Started();
  LookOnce(*summit);
  ASSERT_EQ(notifier.notices.size(), 1u);
  const TLanguageTable& table = summit->state.languageTable;
  EXPECT_EQ(notifier.notices[0],
            std::make_pair(table.Lookup("notifyupdate"), table.Lookup("notifyupdatehow")));
  EXPECT_EQ(RequestLines(),
            std::vector<std::string>{"GET /summit/softup.php?db_type=english HTTP/1.0"});
  EXPECT_EQ(Setting("updatetold"), "7");
  EXPECT_EQ(Setting("update"), "5") << "a look installs nothing";

  // The same day: the server is not asked again.
  now = now.addSecs(23 * 3600);
  LookOnce(*summit);
  EXPECT_EQ(server.Requests().size(), 1u);

  // A day later it is, and still offers 7: nothing to tell.
  now = now.addSecs(3600);
  LookOnce(*summit);
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(notifier.notices.size(), 1u);

  // The next start, a day later: 7 was told in an earlier run.
  summit->Shutdown();
  summit = Started();
  now = now.addDays(1);
  LookOnce(*summit);
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(notifier.notices.size(), 1u);

  // Update 8 is news again.
  server.SetScripts({Answer("update=8\r\nsoftware=55\r\n")});
  now = now.addDays(1);
  LookOnce(*summit);
  EXPECT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(notifier.notices.size(), 2u);
  EXPECT_EQ(Setting("updatetold"), "8");
  EXPECT_TRUE(answerer.Calls().empty());
  summit->Shutdown();
}

TEST_F(UpdateNotices, NothingIsToldWhenNoticesAreOffOfflineOrTheServerHasNothingNewer) {
  const struct {
    const char* name;
    std::string settings;
    Script answer;
    size_t requests;
    bool connected = true;
  } kCases[] = {
      {"notices off", "notify=0\r\n", Answer("update=7\r\n"), 0},
      {"no connection", "", Answer("update=7\r\n"), 0, false},
      {"the installed number", "", Answer("update=5\r\n"), 1},
      {"an older number", "", Answer("update=4\r\n"), 1},
      {"the number told before", "updatetold=7\r\n", Answer("update=7\r\n"), 1},
      {"an answer without a number", "", Answer("software=99\r\n"), 1},
      {"a failing server",
       "",
       {Write("HTTP/1.0 500 Broken\r\nContent-Length: 2\r\n\r\nno"), Close()},
       1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    server.SetScripts({c.answer});
    internet.connected = c.connected;
    const size_t before = server.Requests().size();
    Settings(c.settings);
    auto summit = Started();
    LookOnce(*summit);
    EXPECT_EQ(server.Requests().size() - before, c.requests);
    EXPECT_TRUE(notifier.notices.empty());
    // A look that asked is not repeated that day, whatever the server answered; one that
    // did not ask leaves the day's look for later.
    EXPECT_EQ(Setting("updatechecked") != "(none)", c.requests == 1);
    summit->Shutdown();
  }
  EXPECT_TRUE(answerer.Calls().empty()) << "a look shows nothing";
}

TEST_F(UpdateNotices, TheLookGoesThroughTheOptionsProxyAndDownloadsNothing) {
  server.SetScripts({Answer("update=9\r\nsoftware=99\r\n")});
  Settings("[Proxy]\r\nKeyProxy=1\r\nProxyHost=127.0.0.1\r\nProxyPort=" +
               std::to_string(server.Port()) + "\r\n",
           "http://updates.example.invalid");
  auto summit = Started();
  LookOnce(*summit);
  EXPECT_EQ(RequestLines(),
            std::vector<std::string>{
                "GET http://updates.example.invalid/summit/softup.php?db_type=english HTTP/1.0"});
  EXPECT_EQ(notifier.notices.size(), 1u);
  summit->Shutdown();
}

}  // namespace
}  // namespace qs
