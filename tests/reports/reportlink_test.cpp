// Report links of a project's history: which are opened (a report file that is there) and
// which never reach the desktop's handler, whatever a hand-edited history names.
#include "reports/reportlink.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <filesystem>

#include "support/tempfolder.h"

namespace qs {
namespace {

TEST(ReportLink, OnlyAReportFileThatIsThereMayBeOpened) {
  test::TempFolder dir;
  dir.Write("data/domains/projects/site.com/Index12112026.htm", "<html></html>");
  dir.Write("elsewhere/old report.htm", "<html></html>");
  std::filesystem::create_directories(dir.Path("data/domains/projects/site.com/folder.htm"));
  const std::string inside = dir.Path("data/domains/projects/site.com/Index12112026.htm");
  const struct {
    std::string stored, path;
    bool openable;
  } cases[] = {
      // Stored relative to the application folder, and the older full paths.
      {"data/domains/projects/site.com/Index12112026.htm", inside, true},
      {inside, inside, true},
      {dir.Path("elsewhere/old report.htm"), dir.Path("elsewhere/old report.htm"), true},
      // Gone, a folder, an address, an option: each stays inside the folder or is refused.
      {"data/domains/projects/site.com/Gone.htm",
       dir.Path("data/domains/projects/site.com/Gone.htm"), false},
      {"data/domains/projects/site.com/folder.htm",
       dir.Path("data/domains/projects/site.com/folder.htm"), false},
      {"http://evil.example/", dir.Path("http://evil.example/"), false},
      {"--help", dir.Path("--help"), false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    const TReportLink link = ReportLinkOf(dir.AppFolder(), c.stored);
    EXPECT_EQ(link.path, c.path) << c.stored;
    EXPECT_EQ(link.openable, c.openable) << c.stored;
  }
}

TEST(ReportLink, AnOpenableLinkGoesToTheHandlerAndARefusedOneNever) {
  test::TempFolder dir;
  dir.Write("data/domains/projects/site.com/Index.htm", "<html></html>");
  dir.Write("opener", "#!/bin/sh\necho \"$1\" >> " + dir.Path("opened") + "\n");
  std::system(("chmod +x " + dir.Path("opener")).c_str());
  ::setenv("QUORVEX_OPENER", dir.Path("opener").c_str(), 1);
  std::string path;
  const bool refused = OpenReportLink(dir.AppFolder(), "http://evil.example/", &path);
  const bool opened = OpenReportLink(dir.AppFolder(), "data/domains/projects/site.com/Index.htm");
  ::unsetenv("QUORVEX_OPENER");
  EXPECT_FALSE(refused);
  EXPECT_EQ(path, dir.Path("http://evil.example/"));  // what the message names
  ASSERT_TRUE(opened);
  QElapsedTimer t;
  t.start();
  while (!dir.Exists("opened") && t.elapsed() < 10000) QThread::msleep(20);
  QThread::msleep(100);  // a refused link would have been started first
  EXPECT_EQ(dir.Read("opened"), dir.Path("data/domains/projects/site.com/Index.htm") + "\n");
}

}  // namespace
}  // namespace qs
