// The language of the windows: the choices offered, the one in effect, and the table each
// choice loads and keeps for the next start.
#include "app/languagechoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "store/settings.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

class LanguageChoiceTest : public testing::Test {
 protected:
  std::string Kept() { return ReadSettingText(folder, setting::kTableLang); }

  test::TempFolder dir;
  TAppFolder folder = dir.AppFolder();
  TLanguageTable table;
  TLanguageChoice languages{folder, table};
};

TEST_F(LanguageChoiceTest, OffersAndTheChoiceInEffectFollowLangIniAndWhatWasKept) {
  const std::vector<TLanguageOffer> both = {{"english", "English"}, {"spanish", "Espa\xc3\xb1ol"}};
  EXPECT_EQ(languages.Offers(), both);
  EXPECT_EQ(languages.Current(), "english");

  dir.Write("lang.ini", "lang=custom\n47=Mine\n");
  std::vector<TLanguageOffer> three = both;
  three.push_back({"custom", "lang.ini"});
  EXPECT_EQ(languages.Offers(), three);
  EXPECT_EQ(languages.Current(), "custom");  // the start-up took it

  WriteSettingText(folder, setting::kTableLang, "spanish");
  EXPECT_EQ(languages.Current(), "spanish");
}

TEST_F(LanguageChoiceTest, AChoiceLoadsItsTableAndIsKeptOnlyWhenTheTableLoads) {
  dir.Write("spanish.txt", "lang=spanish\n47=Enviar\n");
  dir.Write("lang.ini", "lang=custom\n47=Mine\n");
  const struct {
    const char* choice;
    std::string text47;
  } cases[] = {{"spanish", "Enviar"}, {"custom", "Mine"}, {"english", "Submit"}};
  for (const auto& c : cases) {
    languages.Choose(c.choice);
    EXPECT_EQ(table.Lookup("47"), c.text47) << c.choice;
    EXPECT_EQ(Kept(), c.choice);
  }

  languages.Choose("spanish");
  std::filesystem::remove(dir.Path("lang.ini"));
  EXPECT_THROW(languages.Choose("custom"), IoError);
  EXPECT_THROW(languages.Choose("klingon"), ConversionError);
  EXPECT_EQ(table.Lookup("47"), "Enviar");
  EXPECT_EQ(Kept(), "spanish");
}

TEST_F(LanguageChoiceTest, TheFirstShowingLoadsTheKeptChoiceOnly) {
  dir.Write("spanish.txt", "lang=spanish\n47=Enviar\n");
  languages.LoadKept();  // nothing kept: the table stays as the start-up left it
  EXPECT_EQ(table.Lookup("47"), "Submit");
  WriteSettingText(folder, setting::kTableLang, "spanish");
  languages.LoadKept();
  EXPECT_EQ(table.Lookup("47"), "Enviar");

  // The Languages menu switches without keeping anything.
  dir.Write("english.txt", "lang=english\n47=Send\n");
  languages.Switch(TLanguage::English);
  EXPECT_EQ(table.Lookup("47"), "Send");
  EXPECT_EQ(Kept(), "spanish");
}

TEST(QtTranslationFile, TheTablesLanguageNamesAnInstalledFileOrNone) {
  test::TempFolder qt;
  qt.Write("translations/qtbase_es.qm", "qm");
  qt.Write("translations/qtbase_pt_BR.qm", "qm");
  qt.Write("qtbase_x.qm", "outside");
  qt.Write("translations/qtbase_de.qm/keep", "a folder, not a file");
  const std::string folder = qt.Path("translations");
  const struct {
    std::vector<std::string> lines;
    std::string want;  // the file's name in the folder, or none
  } cases[] = {
      {{"lang=spanish", "qtlanguage=es"}, "qtbase_es.qm"},
      {{"qtlanguage=pt_BR"}, "qtbase_pt_BR.qm"},
      {{"QTLANGUAGE=es", "qtlanguage=fr"}, "qtbase_es.qm"},  // the first line with the key
      {{"lang=custom", "47=Mine"}, ""},                      // a table without the key
      {{"qtlanguage="}, ""},
      {{"qtlanguage=fr"}, ""},                    // not installed
      {{"qtlanguage=de"}, ""},                    // a folder of that name
      {{"qtlanguage=de.qm/../../qtbase_x"}, ""},  // a file outside Qt's folder
  };
  for (const auto& c : cases) {
    TLanguageTable table;
    table.SetLines(c.lines);
    EXPECT_EQ(QtTranslationFile(table, folder), c.want.empty() ? "" : folder + "/" + c.want)
        << c.lines.back();
  }
}

}  // namespace
}  // namespace qs
