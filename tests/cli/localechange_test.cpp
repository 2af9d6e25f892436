// A folder written under one locale, used under others: the commands read every stored date
// and time, and show them in the locale of the moment.
#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <sstream>

#include "base/clock.h"
#include "cli/commandline.h"
#include "platform/regional.h"
#include "projects/domainstore.h"
#include "ranking/rankhistory.h"
#include "store/biginifile.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

class LocaleChangeTest : public ::testing::Test {
 protected:
  struct Result {
    int code;
    std::string out, err;
  };
  Result Invoke(std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", dir.Root()});
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCommandLine(args, "/nonexistent", "", {in, out, err});
    return {code, out.str(), err.str()};
  }
  // art.example made under en_GB: its Index scheduled from 20 December every 7 days at
  // 14:05:09, submitted today, with two ranking checks in its history.
  void MakeFolderUnderEnGb() {
    const LocaleScope gb(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Result r =
        Invoke({"new-domain", "--url", "http://art.example/", "--category", "Arts", "--first",
                "Ada", "--last", "King", "--email", "a@x.org", "--alt-email", "b@x.org"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    r = Invoke({"set", "art.example", "Index", "startdate=20/12/2026", "enddate=01/12/2027",
                "besttime=14:05:09", "daysbetween=7", "scheduled=-1"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    // A submission run's date, as the run writes it.
    TBigIniFile project(dir.Path("data/domains/projects/art.example/Index.zro"));
    project.WriteText("Index", "lastsub", regional::FormatDate(clock::Today()));
    project.Close();
    TRankCheck a{QDateTime(QDate(2026, 11, 3), QTime(14, 5, 9)), "Alpha", "art", 10, {4}, ""};
    TRankCheck b{QDateTime(QDate(2026, 12, 1), QTime(9, 30, 0)), "Alpha", "art", 10, {2}, ""};
    AppendRankChecks(TDomainStore(dir.AppFolder()).RankHistoryFile("art.example", "Index"), {a, b});
    ASSERT_NE(dir.Read("data/domains/projects/art.example/Index.zro").find("lastsub=20/12/2026"),
              std::string::npos);
  }

  // A day after the 12th: "10/12/2026" would be 12 October under en_US, which writes it so
  // too, and the current locale's reading wins (the reader's rule for such texts).
  clock::Fixed now{QDateTime(QDate(2026, 12, 20), QTime(8, 0, 0))};
  test::TempFolder dir;
};

TEST_F(LocaleChangeTest, AFolderWrittenUnderEnGbIsReadUnderOtherLocales) {
  MakeFolderUnderEnGb();
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
    const LocaleScope scope(locale);
    SCOPED_TRACE(locale.name().toStdString());
    auto date = [](int y, int m, int d) { return regional::FormatDate(QDate(y, m, d)); };
    auto time = [](int h, int m, int s) { return regional::FormatTime(QTime(h, m, s)); };

    Result r = Invoke({"show", "art.example", "Index"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    for (const std::string& line :
         {"startdate=" + date(2026, 12, 20), "enddate=" + date(2027, 12, 1),
          "besttime=" + time(14, 5, 9), std::string("scheduled=-1")})
      EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;

    r = Invoke({"rank-history", "art.example", "Index"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");  // no line skipped
    EXPECT_NE(r.out.find(date(2026, 11, 3) + " " + time(14, 5, 9) + "\tAlpha\tart\t4"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(date(2026, 12, 1) + " " + time(9, 30, 0) + "\tAlpha\tart\t2"),
              std::string::npos)
        << r.out;

    // Submitted today, every 7 days: next on 27 December, the time as stored.
    r = Invoke({"schedule", "list"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.out.find("art.example\tIndex\t" + date(2026, 12, 27) + "\t14:05:09\n"),
              std::string::npos)
        << r.out;
  }
  // The folder remembers every locale it was used under, the last one first.
  const std::string ini = dir.Read("dfd.ini");
  EXPECT_NE(ini.find("dateformats=C d MMM yyyy|de_DE dd.MM.yyyy|en_US M/d/yyyy|en_GB dd/MM/yyyy"),
            std::string::npos)
      << ini;
}

// The program takes its locale from the environment (LC_ALL, LC_TIME, LANG, as Qt's system
// locale reads them): a process under en_US reads the en_GB folder and writes its own format.
TEST_F(LocaleChangeTest, TheEnvironmentsLocaleIsTheProgramsLocale) {
  MakeFolderUnderEnGb();
  auto run = [&](const QString& lcAll, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), lcAll);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QS_CLI_EXECUTABLE),
            QStringList{QStringLiteral("--home"), QString::fromStdString(dir.Root())} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
  };
  const QStringList show{QStringLiteral("show"), QStringLiteral("art.example"),
                         QStringLiteral("Index")};
  std::string out = run(QStringLiteral("en_US.UTF-8"), show);
  EXPECT_NE(out.find("startdate=12/20/2026\n"), std::string::npos) << out;
  EXPECT_NE(out.find("besttime=2:05:09 PM\n"), std::string::npos) << out;
  run(QStringLiteral("en_US.UTF-8"), {QStringLiteral("set"), QStringLiteral("art.example"),
                                      QStringLiteral("Index"), QStringLiteral("enddate=1/2/2028")});
  // Back under en_GB, the en_US text of 2 January and the en_GB texts both read.
  out = run(QStringLiteral("en_GB.UTF-8"), show);
  EXPECT_NE(out.find("enddate=02/01/2028\n"), std::string::npos) << out;
  EXPECT_NE(out.find("startdate=20/12/2026\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace qs
