// The notices of the scheduled runs as the wiring connects them: a due project that cannot
// start for want of a connection is told once however many ticks find it so, and its run's
// end once, with its counts; a run started by hand tells nothing.
#include "app/summit.h"
#include "schedule/schedulefixture.h"

namespace qs::test {
namespace {

class RecordingNotifier : public INotifier {
 public:
  void Notify(const std::string& title, const std::string& body) override {
    notices.emplace_back(title, body);
  }
  std::vector<std::pair<std::string, std::string>> notices;
};

class ScheduledNotices : public SchedulerFixture {
 protected:
  // A scheduler over the fixture's run, made and connected by the wiring.
  TScheduler& WiredScheduler() {
    TSummitServices services;
    services.dialogs = &answerer;
    services.notifier = &notifier;
    summit.Connect(std::move(services));
    return summit.AttachScheduler(*run, *connection, internet, answerer, Platform());
  }
  void TearDown() override {
    summit.Shutdown();
    SchedulerFixture::TearDown();
  }

  RecordingNotifier notifier;
  TSummit summit{dir.AppFolder()};
};

TEST_F(ScheduledNotices, NoConnectionIsToldOnceAndTheRunsEndOnce) {
  summit.state.languageTable.LoadBuiltin();
  Project("/a.htm", std::nullopt);
  Project("/b.htm", std::nullopt);
  Schedule({Line("/a.htm", 0, 30, Time(13, 0), "7")});
  TScheduler& wired = WiredScheduler();
  wired.Start();
  Frames(kFramesPerTick);  // not due yet: nothing to tell
  EXPECT_TRUE(notifier.notices.empty());

  now = QDateTime(now.date(), QTime(13, 0, 0));
  internet.connected = false;
  Frames(3 * kFramesPerTick);
  ASSERT_EQ(notifier.notices.size(), 1u);
  EXPECT_EQ(notifier.notices[0].first, summit.state.languageTable.Lookup("notifynotstarted"));
  EXPECT_TRUE(notifier.notices[0].second.starts_with("dom.example [/a.htm]\n"))
      << notifier.notices[0].second;

  internet.connected = true;
  Frames(kFramesPerTick);
  ASSERT_EQ(run->Total(), 1);
  ASSERT_TRUE(RunEnded());
  ASSERT_EQ(notifier.notices.size(), 2u);
  EXPECT_EQ(notifier.notices[1].first, summit.state.languageTable.Lookup("notifyrunended"));
  const RunEntry& entry = run->Queue().Entries()[0];
  EXPECT_EQ(notifier.notices[1].second, "dom.example [/a.htm]\n" + entry.lines[kOkLine] + "  " +
                                            entry.lines[kFailedLine] + "  " +
                                            entry.lines[kTimeoutLine]);
  EXPECT_NE(entry.lines[kOkLine].find('1'), std::string::npos) << entry.lines[kOkLine];

  // A project queued by hand and run: no notice. (Another project: /a.htm was submitted
  // today.)
  wired.Halt();
  run->Reset();
  run->AddChecked("dom.example", {"/b.htm"}, [](const std::string&) { return true; });
  run->Start();
  ASSERT_TRUE(RunEnded());
  ASSERT_EQ(run->Completed(), 1) << "the entry queued by hand ran to its end";
  EXPECT_EQ(notifier.notices.size(), 2u);
}

}  // namespace
}  // namespace qs::test
