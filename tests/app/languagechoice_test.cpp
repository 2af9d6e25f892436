// The language of the windows: the choices offered, the one in effect, and the table each
// choice loads and keeps for the next start.
#include "app/languagechoice.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace qs
