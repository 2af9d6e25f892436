// The ranking check as it follows a project: the keyword and URL it takes, the project's
// history file and the history read from it, and how the best position and a partly read
// file are told.
#include "ranking/rankproject.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/errors.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

TEST(RankProject, TheCheckTakesTheProjectsFirstKeywordAndUrlOnlyForEmptyFields) {
  const std::vector<std::string> keywords = {"blue widgets", "red"};
  const struct {
    std::string current;
    std::vector<std::string> keywords;
    std::string checked;
  } keywordCases[] = {
      {"", keywords, "blue widgets"},
      {"typed", keywords, "typed"},
      {"red", keywords, "red"},
      {"", {}, ""},
  };
  for (const auto& c : keywordCases)
    EXPECT_EQ(TRankProject::CheckKeyword(c.current, c.keywords), c.checked) << c.current;

  const struct {
    std::string current, projectUrl, checked;
  } urlCases[] = {
      {"http://", "http://www.site.test/", "http://www.site.test/"},
      {"http://", "", "http://"},  // no project, or a project without a URL
      {"http://mine.test/", "http://www.site.test/", "http://mine.test/"},
      {"", "http://www.site.test/", ""},  // emptied by the user: not the initial text
  };
  for (const auto& c : urlCases)
    EXPECT_EQ(TRankProject::CheckUrlOnShow(c.current, c.projectUrl), c.checked) << c.current;
}

class RankProjectTest : public testing::Test {
 protected:
  // Two checks of "blue" by an engine whose name needs escaping, one of "Red", a broken line.
  void WriteHistory() {
    dir.Write("data/domains/projects/site.test/Index.rnk",
              "Date,Time,Engine,Keyword,Depth,Positions,Result Page\r\n"
              "3/1/2026,10:00:00 AM,A&B <x>,blue,50,7,http://e.test/1\r\n"
              "3/2/2026,10:00:00 AM,A&B <x>,blue,50,3 9,http://e.test/2\r\n"
              "3/3/2026,10:00:00 AM,Zeta,Red,50,,\r\n"
              "not a check\r\n");
  }
  test::TempFolder dir;
  TLanguageTable language;
  TRankProject project{dir.AppFolder(), language};
};

TEST_F(RankProjectTest, TheHistoryFileIsTheProjectsAndNoneForANameThatCannotBeAFile) {
  EXPECT_EQ(project.HistoryPathOf("site.test", "Index"),
            dir.Path("data/domains/projects/site.test/Index.rnk"));
  EXPECT_EQ(project.HistoryPathOf("site.test", "../Index"), "");
  TAppState state;
  state.folder = dir.AppFolder();
  TScriptedAnswerer answers;
  const TProjectEditor editor(state, answers);
  EXPECT_EQ(project.HistoryPathOf(editor), "");  // no project loaded
}

TEST_F(RankProjectTest, ReadsTheHistoryAndTellsItsBestPositionAndSkippedLines) {
  WriteHistory();
  const std::string path = project.HistoryPathOf("site.test", "Index");
  project.Load(path);
  EXPECT_EQ(project.LoadedPath(), path);
  EXPECT_EQ(project.SkippedText(), "1 " + language.Lookup("435"));
  EXPECT_EQ(project.Note(), project.SkippedText());

  project.History().SelectKeyword("blue");
  EXPECT_EQ(project.BestEverText(false), language.Lookup("432") + " 3 (A&B <x>, 3/2/2026)");
  EXPECT_EQ(project.BestEverText(true),
            language.Lookup("432") + " <b>3</b> (A&amp;B &lt;x&gt;, 3/2/2026)");
  project.History().SelectKeyword("Red");  // never found
  EXPECT_EQ(project.BestEverText(false), "");

  // No project: no history, and the note says there are no checks.
  project.Load("");
  EXPECT_TRUE(project.History().Checks().empty());
  EXPECT_EQ(project.SkippedText(), "");
  EXPECT_EQ(project.Note(), language.Lookup("437"));
}

TEST_F(RankProjectTest, AFileThatCannotBeReadLeavesNoHistoryRatherThanTheLast) {
  WriteHistory();
  project.Load(project.HistoryPathOf("site.test", "Index"));
  ASSERT_FALSE(project.History().Checks().empty());
  std::filesystem::create_directories(dir.Path("data/domains/projects/other.test/Index.rnk"));
  EXPECT_THROW(project.Load(project.HistoryPathOf("other.test", "Index")), IoError);
  EXPECT_TRUE(project.History().Checks().empty());
  EXPECT_EQ(project.History().Skipped(), 0u);
}

TEST_F(RankProjectTest, TheHistoryShowsTheKeywordShownBeforeElseTheOneCheckedElseTheFirst) {
  WriteHistory();
  project.Load(project.HistoryPathOf("site.test", "Index"));
  const struct {
    std::string shownBefore, checked, shown;
  } cases[] = {
      {"Red", "blue", "Red"},
      {"gone", "blue", "blue"},
      {"gone", "red", "blue"},  // letter case counts: the first, sorted ignoring case
      {"", "", "blue"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(project.HistoryKeyword(c.shownBefore, c.checked), c.shown)
        << c.shownBefore << " / " << c.checked;
  project.Load("");
  EXPECT_EQ(project.HistoryKeyword("Red", "blue"), "");
}

}  // namespace
}  // namespace qs
