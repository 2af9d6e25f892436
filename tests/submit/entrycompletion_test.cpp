// The writes at an entry's end on their own: their order, where an early end leaves the
// files, and a write that fails while the others are still made.
#include "submit/entrycompletion.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/clock.h"
#include "projects/history.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

TEST(EntryCompletion, DatesThenReportThenHistoryAndAFailedWriteStopsNoOther) {
  const std::string folder = "data/domains/projects/dom.example/";
  struct Case {
    const char* name;
    std::optional<TCompletionStep> endAt;  // OnStep answers false here
    bool withTemplate;
    bool finished, dates, report;
    std::string historyLine;  // empty: none written
    size_t errors;
  };
  const std::string reportLink =
      "8/12/2024,No,Completed,<a href=\"data/domains/projects/dom.example/Index8122024.htm\">"
      "View Report</a>,";
  const std::vector<Case> cases = {
      {"ended before the dates", TCompletionStep::Dates, true, false, false, false, "", 0},
      {"ended before the report", TCompletionStep::Report, true, false, true, false, "", 0},
      {"ended before the history", TCompletionStep::History, true, false, true, true, "", 0},
      {"every write", std::nullopt, true, true, true, true, reportLink, 0},
      {"no template: the report fails, the history says so", std::nullopt, false, true, true, false,
       "8/12/2024,No,Completed,No,", 1},
  };
  clock::Fixed now(QDateTime(QDate(2024, 8, 12), QTime(10, 0)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder dir;
    dir.Write("data/default.hst", "Submit Date,Scheduled,Status,Generated Report,\r\n");
    dir.Write(folder + "Index.zro", "[Index]\r\nurl=http://dom.example/\r\n");
    if (c.withTemplate)
      dir.Write("data/domains/report-template.htm",
                "<p>$status $domain</p>\n<!--STARTDATA-->\n<tr><td>$engname</td></tr>\n"
                "<!--ENDDATA-->\n");
    TAppState state;
    state.folder = dir.AppFolder();
    TReportSettings report;
    report.templateFile = dir.Path("data/domains/report-template.htm");
    TScriptedAnswerer answerer;
    TEntryCompletion completion(state, report, answerer);
    std::vector<TCompletionStep> steps;
    completion.OnStep = [&](TCompletionStep step) {
      steps.push_back(step);
      return step != c.endAt;
    };
    std::vector<std::string> reports;
    completion.OnReportWritten = [&](const std::string& path) { reports.push_back(path); };

    RunEntry entry;
    entry.domain = "dom.example";
    entry.project = "Index";
    entry.state = TEntryState::Complete;
    ActivityRow row;
    row.engine = "Engine One";
    EXPECT_EQ(completion.Write(entry, {row}, false), c.finished);

    const std::vector<TCompletionStep> all = {TCompletionStep::Dates, TCompletionStep::Report,
                                              TCompletionStep::History};
    EXPECT_EQ(steps,
              std::vector<TCompletionStep>(
                  all.begin(), all.begin() + (c.endAt ? static_cast<int>(*c.endAt) + 1 : 3)));
    EXPECT_EQ(dir.Read(folder + "Index.zro").find("lastsub=8/12/2024") != std::string::npos,
              c.dates);
    EXPECT_EQ(dir.Exists(folder + "Index8122024.htm"), c.report);
    EXPECT_EQ(reports.size(), c.report ? 1u : 0u);
    if (c.report) {
      EXPECT_NE(dir.Read(folder + "Index8122024.htm").find("Engine One"), std::string::npos);
    }
    const auto lines = ReadHistoryLines(dir.Path(folder + "Index.hst"));
    if (c.historyLine.empty()) {
      EXPECT_TRUE(lines.empty());
      EXPECT_EQ(entry.historyFile, "");
    } else {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1], c.historyLine);
      EXPECT_EQ(entry.historyFile, dir.Path(folder + "Index.hst"));
    }
    EXPECT_EQ(entry.completionErrors.size(), c.errors);
    EXPECT_EQ(answerer.Calls().size(), c.errors);  // each failure is shown
  }
}

}  // namespace
}  // namespace qs
