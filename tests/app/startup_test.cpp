// The start-up preparation: step order and captions, what each step loads (its own work and
// what the subsystems plug in), and how a failing step stops the rest.
#include "app/startup.h"

#include "app/summit.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "base/clock.h"
#include "store/lockholder.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

class StartupTest : public ::testing::Test {
 protected:
  bool RunStartup() {
    TStartup startup(state, answers);
    PlugRankingEngines(startup, summit.rankEngineList);
    PlugReportAndDoorwaySettings(startup, summit.report, summit.doorway);
    for (auto& [step, action] : plugged) startup.Add(step, action);
    startup.OnCaption = [this](const std::string& c) { captions.push_back(c); };
    return startup.Run();
  }

  test::TempFolder dir;
  TSummit summit{dir.AppFolder()};
  TAppState& state = summit.state;
  TScriptedAnswerer answers;
  std::vector<std::string> captions;
  std::vector<std::pair<TStartupStep, TStartup::Action>> plugged;
};

TEST_F(StartupTest, AnEmptyFolderGivesEveryDefault) {
  EXPECT_TRUE(RunStartup());
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Loading...", "Loading... Domains", "Loading... Ranking",
                                      "Loading... Projects", "Loading... Manual Database",
                                      "Loading... Doorway settings", "Loading... Report Settings",
                                      "Loading... Search engine database"}));
  EXPECT_EQ(state.caption, "Quorvex Summit v5.5");
  EXPECT_EQ(state.applicationTitle, "Quorvex Summit v5.5");
  EXPECT_FALSE(state.schedulerFlag);
  EXPECT_EQ(state.languageName, "english");
  EXPECT_TRUE(state.domains.empty());
  EXPECT_TRUE(state.projects.empty());
  EXPECT_EQ(state.currentProjectKey, "");
  EXPECT_EQ(summit.report.templateFile, dir.Root() + "/data/domains/report-template.htm");
  EXPECT_EQ(summit.doorway.borderColor, 0x00C0C0C0u);
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_FALSE(dir.Exists("dfd.ini"));
}

// What killed writes left behind goes at start-up; what a writer still at work, a lock or
// the user keeps there stays.
TEST_F(StartupTest, StaleTemporaryFilesOfKilledWritesAreRemoved) {
  const struct {
    const char* file;
    bool old, stays;
  } cases[] = {
      {".dfd.ini.a1B2c3", true, false},
      {"data/.data.czc.Zz9Yy8", true, false},
      {"data/domains/.domains.zro.000000", true, false},
      {"data/domains/projects/a.com/.Index.zro.q1w2e3", true, false},
      {"data/domains/projects/a.com/.Index.zro.r4t5y6", false, true},  // still being written
      {"data/domains/projects/a.com/.Index.zro.lock", true, true},     // its holder runs
      {"data/domains/projects/a.com/Index.zro.a1b2c3", true, true},    // not hidden
      {"data/domains/projects/a.com/.Index.zro.a1-2c3", true, true},
      {"data/help/.page.htm.a1b2c3", true, true},  // not a folder the program writes
  };
  for (const auto& c : cases) {
    dir.Write(c.file,
              std::string_view(c.file).ends_with(".lock") ? LockFileText(ThisProcess()) : "x");
    if (c.old)
      std::filesystem::last_write_time(
          dir.Path(c.file),
          std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
  }
  EXPECT_TRUE(RunStartup());
  for (const auto& c : cases) EXPECT_EQ(dir.Exists(c.file), c.stays) << c.file;
}

// A kill leaves its lock files behind: start-up removes those whose holders are gone, in
// every folder the program writes in, and leaves those of processes that run.
TEST_F(StartupTest, LockFilesOfHoldersThatAreGoneAreRemoved) {
  QProcess ended;
  ended.start("sleep", {"30"});
  ASSERT_TRUE(ended.waitForStarted(10000));
  TProcessIdentity gone = ThisProcess();
  gone.pid = ended.processId();
  ended.kill();
  ASSERT_TRUE(ended.waitForFinished(10000));
  const struct {
    const char* file;
    std::string text;
    bool stays;
  } cases[] = {
      {".dfd.ini.lock", LockFileText(gone), false},
      {"data/domains/.domains.zro.lock", LockFileText(gone), false},
      {"data/domains/projects/a.com/.Index.zro.lock", LockFileText(gone), false},
      {"data/domains/projects/b.com/._x.htm.hst.lock", "", false},  // killed before a line
      {"data/domains/projects/b.com/.Index.zro.lock", LockFileText(ThisProcess()), true},
  };
  for (const auto& c : cases) {
    dir.Write(c.file, c.text);
    std::filesystem::last_write_time(
        dir.Path(c.file), std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
  }
  EXPECT_TRUE(RunStartup());
  for (const auto& c : cases) EXPECT_EQ(dir.Exists(c.file), c.stays) << c.file;
}

TEST_F(StartupTest, LoadsDomainsTheFirstDomainsProjectsAndTheSettings) {
  clock::Fixed now(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
  dir.Write("lang.ini", "lang=custom\n47=Senden\n");
  dir.Write("data/domains/domains.zro",
            "[Domains]\nCount=9\n[List]\nzeta.com\nAlpha.com\nbeta.com\n");
  dir.Write("data/domains/Alpha.com.zro", "[List]\n/b/c.htm\n/a.htm\n");
  dir.Write("data/domains/projects/Alpha.com/_b_c.htm.zro", "[_b_c.htm]\n");
  dir.Write("data/domains/projects/Alpha.com/_a.htm.zro", "[_a.htm]\n");
  dir.Write("data/ranking.czc", "[List]\nEngine B\nEngine A\n");
  dir.Write("dfd.ini",
            "[Application]\nschedule=1\nlang=spanish\napp=Site Promoter\nsubtemplate=/t/r.htm\n"
            "dbup=1/2/2026\n[Report]\nborder=3\ntemplatefile=/other.htm\nbands=0\n"
            "[Doorway]\ntitlecolor=00ABCDEF\njava=ON\n");
  dir.Write("data/doorheader.htm", "<html>");
  EXPECT_TRUE(RunStartup());
  EXPECT_EQ(state.languageTable.Lookup("47"), "Senden");
  EXPECT_EQ(state.domains, (std::vector<std::string>{"Alpha.com", "beta.com", "zeta.com"}));
  EXPECT_EQ(state.currentDomain, "Alpha.com");
  EXPECT_EQ(state.projects, (std::vector<std::string>{"/a.htm", "/b/c.htm"}));
  EXPECT_EQ(state.currentProjectKey, "_a.htm");
  ASSERT_EQ(summit.rankEngineList.Count(), 2u);
  EXPECT_EQ(summit.rankEngineList.Name(0), "Engine A");
  EXPECT_TRUE(state.schedulerFlag);
  EXPECT_EQ(state.caption, "Site Promoter v5.5");
  EXPECT_EQ(summit.report.border, 3);
  EXPECT_FALSE(summit.report.bands);
  EXPECT_EQ(summit.report.templateFile, "/t/r.htm");  // subtemplate wins over templatefile
  EXPECT_EQ(summit.doorway.titleColor, 0x00ABCDEFu);
  EXPECT_EQ(summit.doorway.java, "ON");
  EXPECT_EQ(summit.doorway.header, "<html>");
  EXPECT_EQ(summit.doorway.footer, "$copyright");  // the built-in part: no file replaces it
  EXPECT_EQ(state.dbUp, "1/2/2026");
  EXPECT_EQ(state.softUp, "11/10/2026");
}

TEST_F(StartupTest, ABadColourStopsTheRestAndIsShown) {
  dir.Write("dfd.ini", "[Doorway]\nbodycolor=black\n[Report]\nborder=4\n");
  bool engines = false;
  plugged.push_back({TStartupStep::EngineDatabase, [&](TAppState&) { engines = true; }});
  EXPECT_FALSE(RunStartup());
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Calls()[0].type, TMsgDlgType::Error);
  EXPECT_NE(answers.Calls()[0].text.find("black"), std::string::npos);
  EXPECT_EQ(summit.report.border, 4);  // read before the failing key
  EXPECT_FALSE(engines);
  EXPECT_EQ(captions.back(), "Loading... Doorway settings");
  EXPECT_EQ(state.caption, "Quorvex Summit v5.5");
}

TEST_F(StartupTest, PluggedStepsRunInOrderAndAFailureSkipsTheRest) {
  std::vector<std::string> ran;
  plugged.push_back({TStartupStep::ManualDatabase, [&](TAppState&) { ran.push_back("manual"); }});
  plugged.push_back({TStartupStep::Splash, [&](TAppState&) { ran.push_back("splash"); }});
  plugged.push_back({TStartupStep::EngineDatabase, [&](TAppState&) {
                       ran.push_back("engines");
                       throw std::runtime_error("Cannot open data.czc");
                     }});
  plugged.push_back({TStartupStep::Categories, [&](TAppState&) { ran.push_back("categories"); }});
  EXPECT_FALSE(RunStartup());
  EXPECT_EQ(ran, (std::vector<std::string>{"splash", "manual", "engines"}));
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Calls()[0].text, "Cannot open data.czc");
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

TEST_F(StartupTest, SpellingsOfOneHostAreReadAsTheyAreWithOneWarning) {
  dir.Write("data/domains/domains.zro",
            "[List]\r\nxn--bcher-kva.de\r\nExample.COM\r\nb\xC3\xBC"
            "cher.de\r\nexample.com\r\n");
  EXPECT_TRUE(RunStartup());
  EXPECT_EQ(state.domains,
            (std::vector<std::string>{"b\xC3\xBC"
                                      "cher.de",
                                      "Example.COM", "example.com", "xn--bcher-kva.de"}));
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Calls()[0].type, TMsgDlgType::Warning);
  EXPECT_EQ(answers.Calls()[0].text, state.languageTable.Lookup("samehostdomains") +
                                         "\nb\xC3\xBC"
                                         "cher.de, xn--bcher-kva.de" +
                                         "\nExample.COM, example.com");
}

// A project listed without its file (left by a creation or delete of an earlier version that
// was ended early) is taken out of its list with one warning, before the lists are read.
TEST_F(StartupTest, ListedProjectsWithoutTheirFilesAreDroppedWithOneWarning) {
  dir.Write("data/domains/domains.zro", "[List]\na.com\nb.com\n");
  dir.Write("data/domains/a.com.zro", "[List]\n/gone.htm\nIndex\n");
  dir.Write("data/domains/projects/a.com/Index.zro", "[Index]\nurl=http://a.com/\n");
  dir.Write("data/domains/b.com.zro", "[List]\nIndex\n");
  EXPECT_TRUE(RunStartup());
  EXPECT_EQ(state.domains, (std::vector<std::string>{"a.com", "b.com"}));
  EXPECT_EQ(state.projects, std::vector<std::string>{"Index"});
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Calls()[0].type, TMsgDlgType::Warning);
  EXPECT_EQ(answers.Calls()[0].text,
            state.languageTable.Lookup("droppedentries") + "\na.com: /gone.htm\nb.com: Index");
  EXPECT_TRUE(RunStartup());
  EXPECT_EQ(answers.Calls().size(), 1u);  // once
}

}  // namespace
}  // namespace qs
