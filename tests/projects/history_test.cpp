// The report files a project's history lines link to.
#include "projects/history.h"

#include <gtest/gtest.h>

#include "support/tempfolder.h"

namespace qs {
namespace {

TEST(History, OnlyLinesWithALinkNameAReport) {
  const struct {
    const char *line, *report;
  } cases[] = {
      {"12/1/2026,No,Completed,<a href=\"data/x/Index1212026.htm\">View Report</a>,",
       "data/x/Index1212026.htm"},
      {"12/1/2026,Yes,Completed,<a href=\"/full/path, with comma.htm\">View Report</a>,",
       "/full/path, with comma.htm"},
      {"12/2/2026,No,Completed,No,", ""},  // a run without a report
      {"12/2/2026,No,Completed,Nein,", ""},
      {"12/2/2026,No,Completed,,", ""},
      {"12/2/2026,No,Completed", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportFileOf(c.line), c.report) << c.line;

  test::TempFolder dir;
  const TAppFolder folder = dir.AppFolder();
  std::vector<std::string> lines = {"Submit Date,Scheduled,Status,Generated Report,"};
  for (const auto& c : cases) lines.emplace_back(c.line);
  EXPECT_EQ(ReportFilesOf(folder, lines),
            (std::vector<std::string>{folder.Path("data/x/Index1212026.htm"),
                                      "/full/path, with comma.htm"}));
}

}  // namespace
}  // namespace qs
