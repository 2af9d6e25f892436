// The settings file's keys, types and defaults.
#include "store/settings.h"

#include <gtest/gtest.h>

#include <set>

#include "base/clock.h"
#include "base/errors.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

TEST(Settings, DefaultsOfAnEmptySettingsFile) {
  test::TempFolder dir;
  TAppFolder folder = dir.AppFolder();
  clock::Fixed now(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
  TBiggerIniFile ini(folder.Path(kSettingsFile));
  TSettings s(ini, folder);
  using namespace setting;
  EXPECT_FALSE(s.Flag(kSchedule));
  EXPECT_EQ(s.Text(kLang), "english");
  EXPECT_EQ(s.Text(kApp), "Quorvex Summit");
  EXPECT_EQ(s.Text(kAppName), "quorvex-summit");
  EXPECT_EQ(s.Text(kDbUp), "2/28/2026");  // today one month back, clamped to the month's end
  EXPECT_EQ(s.Text(kSoftUp), "2/28/2026");
  EXPECT_EQ(s.Text(kSubTemplate), dir.Root() + "/data/domains/report-template.htm");
  EXPECT_EQ(s.Text(kUpdate), "0");
  EXPECT_EQ(s.Number(kTimeout), 90);
  EXPECT_EQ(s.Number(kPorts), 5);
  EXPECT_FALSE(s.Flag(kOnDemand));
  EXPECT_EQ(s.Text(kProxyHost), "");
  EXPECT_EQ(s.Number(kReportBorder), 10);
  EXPECT_TRUE(s.Flag(kReportBands));
  EXPECT_EQ(s.Number(kDoorBorder), 1);
  EXPECT_EQ(s.Colour(kDoorBorderColor), 12632256u);
  EXPECT_EQ(s.Colour(kDoorTableBgColor), 16777215u);
  EXPECT_EQ(s.Colour(kDoorTitleColor), 255u);
  EXPECT_EQ(s.Colour(kDoorPageBgColor), 0u);
  EXPECT_EQ(s.Number(kDoorTitleSize), 14);
  EXPECT_EQ(s.Text(kDoorBodyFace), "Arial");
  EXPECT_EQ(s.Text(kDoorJava), "OFF");
  ini.Close();
  EXPECT_FALSE(dir.Exists("dfd.ini"));
}

TEST(Settings, FlagsAreWrittenOneAndZeroAndKeysIgnoreCase) {
  test::TempFolder dir;
  TAppFolder folder = dir.AppFolder();
  TBiggerIniFile ini(folder.Path(kSettingsFile));
  TSettings s(ini, folder);
  s.WriteFlag(setting::kSchedule, true);
  s.WriteFlag(setting::kKeyProxy, false);
  s.WriteText(setting::kProxyUsername, "me");
  s.WriteColour(setting::kDoorBorderColor, 0x00C0C0C0);
  ini.Close();
  EXPECT_EQ(dir.Read("dfd.ini"),
            "[Application]\r\nschedule=1\r\n\r\n[Proxy]\r\nKeyProxy=0\r\nProxyUserName=me\r\n\r\n"
            "[Doorway]\r\nbordercolor=00C0C0C0\r\n\r\n");
  TBiggerIniFile back(folder.Path(kSettingsFile));
  EXPECT_EQ(back.ReadText("proxy", "ProxyUsername", ""), "me");
  back.Close();
}

TEST(Settings, EveryKeyIsListedOnceWithADefaultOfItsType) {
  test::TempFolder dir;
  TAppFolder folder = dir.AppFolder();
  TBiggerIniFile ini("");
  TSettings s(ini, folder);
  std::set<std::string> seen;
  for (const SettingKey* key : AllSettings()) {
    EXPECT_TRUE(seen.insert(std::string(key->section) + "/" + std::string(key->key)).second)
        << key->key;
    const std::string d = s.DefaultText(*key);
    int32_t n = 0;
    switch (key->type) {
      case SettingType::Flag:
        EXPECT_TRUE(d == "0" || d == "1") << key->key;
        break;
      case SettingType::Number:
      case SettingType::IntegerText:
        EXPECT_TRUE(TBigIniFile::ParseNumber(d, n)) << key->key;
        break;
      case SettingType::Colour:
        EXPECT_EQ(d.size(), 8u) << key->key;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(seen.size(), 45u);
  ini.Close();
}

TEST(Settings, AColourThatIsNotHexadecimalFails) {
  test::TempFolder dir;
  dir.Write("dfd.ini", "[Doorway]\nbordercolor=silver\n");
  TAppFolder folder = dir.AppFolder();
  TBiggerIniFile ini(folder.Path(kSettingsFile));
  TSettings s(ini, folder);
  EXPECT_THROW(s.Colour(setting::kDoorBorderColor), ConversionError);
  ini.Close();
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// The formats the folder was written with: the first start writes the current ones, a start
// under the same locale writes nothing, a change of locale puts the new ones first and keeps
// the others, and a line keeps only what fits, the oldest dropped.
TEST(Settings, WrittenFormatsFollowTheLocaleMostRecentFirst) {
  test::TempFolder dir;
  const TAppFolder folder = dir.AppFolder();
  struct LocaleScope {
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  };
  auto text = [&](const SettingKey& key) { return ReadSettingText(folder, key); };
  {
    LocaleScope gb(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const regional::TWrittenFormats f = RememberWrittenFormats(folder);
    EXPECT_EQ(text(setting::kDateFormats), "en_GB dd/MM/yyyy");
    EXPECT_EQ(text(setting::kTimeFormats), "en_GB HH:mm:ss");
    ASSERT_EQ(f.dates.size(), 1u);
    EXPECT_EQ(f.dates[0].format, QStringLiteral("dd/MM/yyyy"));
    // The same locale again: the file is left alone.
    dir.Write("dfd.ini",
              "[Application]\r\ndateformats=en_GB dd/MM/yyyy\r\n"
              "timeformats=en_GB HH:mm:ss\r\nlang=english\r\n");
    RememberWrittenFormats(folder);
    EXPECT_EQ(dir.Read("dfd.ini"),
              "[Application]\r\ndateformats=en_GB dd/MM/yyyy\r\n"
              "timeformats=en_GB HH:mm:ss\r\nlang=english\r\n");
  }
  {
    LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
    const regional::TWrittenFormats f = RememberWrittenFormats(folder);
    EXPECT_EQ(text(setting::kDateFormats), "en_US M/d/yyyy|en_GB dd/MM/yyyy");
    EXPECT_EQ(text(setting::kTimeFormats), "en_US h:mm:ss AP|en_GB HH:mm:ss");
    EXPECT_EQ(f.dates.size(), 2u);
  }
  {
    LocaleScope gb(QLocale(QLocale::English, QLocale::UnitedKingdom));
    RememberWrittenFormats(folder);
    EXPECT_EQ(text(setting::kDateFormats), "en_GB dd/MM/yyyy|en_US M/d/yyyy");
  }
  // Entries that cannot be read are passed over; a full line loses its oldest entries.
  EXPECT_EQ(ParseWrittenFormats("en_GB dd/MM/yyyy||nolocale| d.M.yyyy|C d MMM yyyy").size(), 2u);
  std::vector<regional::TWrittenFormat> many;
  for (int i = 0; i < 40; ++i)
    many.push_back(
        {QStringLiteral("xx_%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("dd.MM.yyyy")});
  const std::string line = WrittenFormatsText(setting::kDateFormats, many);
  EXPECT_LE(line.size() + std::string("dateformats=").size(), TBigIniFile::kMaxLine);
  EXPECT_EQ(line.substr(0, 22), "xx_00 dd.MM.yyyy|xx_01");
  const std::vector<regional::TWrittenFormat> back = ParseWrittenFormats(line);
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back, std::vector<regional::TWrittenFormat>(
                      many.begin(), many.begin() + static_cast<long>(back.size())));
}

}  // namespace
}  // namespace qs
