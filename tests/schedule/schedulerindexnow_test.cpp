// A scheduled run of a project whose domain asks for it ends by finding and sending the
// domain's IndexNow changes, with every line in the scheduler log.
#include <gtest/gtest.h>

#include "indexnow/indexnowsettings.h"
#include "schedulefixture.h"
#include "store/settings.h"

namespace qs {
namespace {

using test::kFramesPerTick;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

class SchedulerIndexNow : public test::SchedulerFixture {
 protected:
  // dom.example with one project, scheduled from today, whose page is on the practice server.
  void ScheduledProject(const std::string& password) {
    pageUrl = server.Base() + "/indexnow-page";
    test::TValues v{{"url", pageUrl}, {"submitengines", "-1"}, {"submitcustom", "0"}};
    if (!password.empty()) v["password"] = password;
    WriteProject("dom.example", "_a.htm", v);
    dir.Write("data/domains/dom.example.zro", "[Session]\r\nCount=1\r\n[List]\r\n/a.htm\r\n");
    Schedule({Line("/a.htm", 0, 30, Time(9, 0), "7")});
    // An endpoint that takes no connection: the answer line says so at once.
    WriteSettingText(state.folder, setting::kIndexNowEndpoints, "https://127.0.0.1:1/indexnow");
    SetSendsWithSchedule(state.folder, "dom.example", true);
  }
  // Runs the scheduled entry, then waits for a log line holding `part`.
  bool RunAndLogged(const std::string& part) {
    MakeScheduler();
    scheduler->Start();
    Frames(kFramesPerTick);
    if (!RunEnded()) return false;
    return RunUntil([&] { return !Lines(part).empty(); });
  }
  std::vector<std::string> Lines(const std::string& part) const {
    std::vector<std::string> found;
    for (const std::string& line : scheduler->LogLines()) {
      if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  std::string pageUrl;
};

TEST_F(SchedulerIndexNow, TheDomainsChangesAreFoundAndSentAfterItsScheduledEntry) {
  ScheduledProject(kKey);
  ASSERT_TRUE(RunAndLogged("https://127.0.0.1:1/indexnow:"))
      << testing::PrintToString(scheduler->LogLines());
  const std::string prefix = "IndexNow dom.example: ";
  // The page is on another host than the domain, which is told, then found and sent.
  EXPECT_EQ(Lines(prefix + Lookup("indexnowotherhost") + " 127.0.0.1").size(), 1u);
  const std::vector<std::string> page = Lines(pageUrl);
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0].rfind(prefix, 0), 0u) << page[0];
  EXPECT_EQ(Lines(prefix + "127.0.0.1: 1 URL to https://127.0.0.1:1/indexnow:").size(), 1u)
      << testing::PrintToString(scheduler->LogLines());
  EXPECT_TRUE(SendsWithSchedule(state.folder, "dom.example"));
  EXPECT_FALSE(SendsWithSchedule(state.folder, "other.example"));
}

TEST_F(SchedulerIndexNow, ADomainWithoutAKeyLogsWhyNothingWasSent) {
  ScheduledProject("");
  ASSERT_TRUE(RunAndLogged(Lookup("indexnownokey")))
      << testing::PrintToString(scheduler->LogLines());
  EXPECT_EQ(Lines("IndexNow dom.example: " + Lookup("indexnownokey")).size(), 1u);
}

}  // namespace
}  // namespace qs
