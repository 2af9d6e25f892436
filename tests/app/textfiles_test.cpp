// Every reader of the program's text files reads a UTF-8 byte-order mark in front of a file
// as nothing (editors such as Notepad write one), and a file read with one is written back
// whole, without it.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <sstream>
#include <string>

#include "base/langtable.h"
#include "base/text.h"
#include "cli/commandline.h"
#include "doorways/doorwaypage.h"
#include "engines/manuallist.h"
#include "engines/updateinfo.h"
#include "platform/skin.h"
#include "projects/history.h"
#include "ranking/rankhistory.h"
#include "reports/reporttemplate.h"
#include "store/biginifile.h"
#include "store/sdfdataset.h"
#include "store/settings.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A project file as the wizards write it.
constexpr std::string_view kProjectFile =
    "[Index]\r\nurl=http://art.example/\r\ntitle=Art\r\nemail=a@x.org\r\nalt_email=b@x.org\r\n"
    "description=Paintings\r\ncatagory=Arts\r\nname=Ada\r\nlast=King\r\ncompany=\r\n"
    "address1=\r\naddress2=\r\ncountry=\r\ncity=London\r\nstate=\r\nphone=\r\nfax=\r\nzip=\r\n"
    "key1=art,paint\r\npassword=\r\nsubmitcustom=0\r\nsubmitengines=-1\r\nsubmitffa=-1\r\n"
    "submitnetworks=-1\r\ngenreport=-1\r\n\r\n[MetaTags]\r\nauthor=Ada\r\nauthorck=-1\r\n\r\n";

TEST(TextFiles, EveryReaderReadsAByteOrderMarkAsNothing) {
  TRankCheck check;
  check.when = QDateTime(QDate(2026, 12, 1), QTime(9, 30));
  check.engine = "Engine A";
  check.keyword = "art";
  check.depth = 10;
  check.positions = {3};
  const struct {
    const char* reader;
    const char* file;
    std::string text;
    std::function<std::string(const test::TempFolder&)> read;
    std::string expected;
  } cases[] = {
      {"INI store (project file)", "p.zro", std::string(kProjectFile),
       [](const test::TempFolder& d) {
         TBigIniFile ini(d.Path("p.zro"));
         std::string v = ini.ReadText("Index", "title", "<none>") + "|" +
                         ini.ReadText("MetaTags", "author", "<none>");
         ini.Close();
         return v;
       },
       "Art|Ada"},
      {"INI store (settings file)", "dfd.ini", "[Application]\r\ntimeout=45\r\n",
       [](const test::TempFolder& d) { return ReadSettingText(d.AppFolder(), setting::kTimeout); },
       "45"},
      {"SDF table (*.czc)", "data/data.czc", "Engine A,http://a.example/\r\nEngine B,x\r\n",
       [](const test::TempFolder& d) {
         TSdfDataSet table;
         table.SetFileName(d.Path("data/data.czc"));
         table.SetSchema({"name", "url"});
         table.Open();
         std::string v = table.Fields(0).AsString() + "|" + table.Fields(1).AsString();
         table.Close();
         return v;
       },
       "Engine A|http://a.example/"},
      {"manual engine list", "data/datam.czc",
       "Engine A,http://a.example/,http://a.example/add\r\n",
       [](const test::TempFolder& d) {
         return LoadManualList(d.Path("data/datam.czc")).front().name;
       },
       "Engine A"},
      {"language table", "lang.ini", "47=Senden\r\n48=Stop\r\n",
       [](const test::TempFolder& d) {
         TLanguageTable table;
         table.LoadTable(d.Path("lang.ini"));
         return table.Lookup("47");
       },
       "Senden"},
      {"submission history", "h.hst", "Date,Type,Report\r\n12/1/2026,Manual,r.htm\r\n",
       [](const test::TempFolder& d) { return ReadHistoryLines(d.Path("h.hst")).front(); },
       "Date,Type,Report"},
      {"ranking history", "r.rnk",
       std::string(kRankHistoryHeadings) + "\r\n" + RankCheckLine(check) + "\r\n",
       [](const test::TempFolder& d) {
         const TRankHistoryFile history = ReadRankHistory(d.Path("r.rnk"));
         return std::to_string(history.checks.size()) + " read, " +
                std::to_string(history.skipped) + " skipped";
       },
       "1 read, 0 skipped"},
      {"update information", "update-info.txt", "db=151\r\nmandb=150\r\n",
       [](const test::TempFolder& d) { return ReadKeyValues(d.Read("update-info.txt"))["db"]; },
       "151"},
      {"doorway page blocks", "data/doorheader.htm", "<h1>Welcome</h1>\r\n",
       [](const test::TempFolder& d) {
         TDoorwaySettings settings;
         TDoorwayPage::LoadSettings(d.AppFolder(), settings);
         return settings.header;
       },
       "<h1>Welcome</h1>"},
      {"report template", "t.htm", "<html><body>$date</body></html>\r\n",
       [](const test::TempFolder& d) { return TReportTemplate::ReadTemplate(d.Path("t.htm")); },
       "<html><body>$date</body></html>\r\n"},
      {"window skin", "skin.skn", "QWidget { color: navy; }\n",
       [](const test::TempFolder& d) { return ReadSkin(d.AppFolder()); },
       "QWidget { color: navy; }\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reader);
    test::TempFolder plain, marked;
    plain.Write(c.file, c.text);
    marked.Write(c.file, std::string(kBom) + c.text);
    EXPECT_EQ(c.read(plain), c.expected);
    EXPECT_EQ(c.read(marked), c.expected);
  }
}

// The edit that once left only "[Index]" and "title=X" of a project file read with a mark.
TEST(TextFiles, AWriteAfterAByteOrderMarkKeepsEveryLine) {
  test::TempFolder dir;
  dir.Write("data/domains/domains.zro", std::string(kBom) + "[List]\r\nart.example\r\n");
  dir.Write("data/domains/art.example.zro", std::string(kBom) + "[List]\r\nIndex\r\n");
  dir.Write("data/domains/projects/art.example/Index.zro",
            std::string(kBom) + std::string(kProjectFile));
  std::istringstream in;
  std::ostringstream out, err;
  const int code =
      RunCommandLine({"--home", dir.Root(), "set", "art.example", "Index", "title=Sculpture"},
                     "/nonexistent", "", {in, out, err});
  ASSERT_EQ(code, kExitOk) << err.str();
  EXPECT_EQ(dir.Read("data/domains/projects/art.example/Index.zro"),
            ReplaceAll(kProjectFile, "title=Art", "title=Sculpture"));

  // The settings file: a change of one key keeps the section it is in.
  const std::string settings =
      "[Application]\r\nschedule=1\r\nlang=spanish\r\ndb=151\r\ntimeout=45\r\n\r\n"
      "[Report]\r\nborder=3\r\n\r\n";
  dir.Write("dfd.ini", std::string(kBom) + settings);
  TSettingsFile file(dir.AppFolder());
  file->WriteFlag(setting::kSchedule, false);
  file.Close();
  EXPECT_EQ(dir.Read("dfd.ini"), ReplaceAll(settings, "schedule=1", "schedule=0"));

  // A table: every record, and the edited one, without the mark.
  dir.Write("data/data.czc", std::string(kBom) + "Engine A,a\r\nEngine B,b\r\n");
  TSdfDataSet table;
  table.SetFileName(dir.Path("data/data.czc"));
  table.SetSchema({"name", "url"});
  table.Open();
  table.Edit();
  table.Fields(1).SetAsString("z");
  table.Post();
  table.Close();
  EXPECT_EQ(dir.Read("data/data.czc"), "Engine A,z\r\nEngine B,b\r\n");
}

}  // namespace
}  // namespace qs
