// A window's place in the settings file: kept across a new window, and a settings file that
// cannot be read or written said through the dialogs (or passed over without them), never
// thrown out of a timer or a show.
#include "ui/windowplace.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>

#include "support/tempfolder.h"

namespace qs {
namespace {

TEST(WindowPlace, AWrittenPlaceComesBackInTheNextWindow) {
  test::TempFolder dir;
  TScriptedAnswerer answers;
  QWidget first;
  TWindowPlace place(first, dir.AppFolder(), setting::kHelpGeometry, &answers);
  EXPECT_FALSE(place.Restore());  // nothing stored yet
  first.setGeometry(40, 50, 640, 480);
  place.Changed();
  EXPECT_TRUE(place.Due());
  place.SaveIfDue();
  EXPECT_FALSE(place.Due());
  EXPECT_FALSE(ReadSettingText(dir.AppFolder(), setting::kHelpGeometry).empty());

  QWidget again;
  TWindowPlace placeAgain(again, dir.AppFolder(), setting::kHelpGeometry, &answers);
  ASSERT_TRUE(placeAgain.Restore());
  EXPECT_EQ(again.size(), QSize(640, 480));
  EXPECT_TRUE(answers.Calls().empty());
}

TEST(WindowPlace, ASettingsFileThatCannotBeUsedIsSaidOnlyWhereDialogsAreGiven) {
  test::TempFolder dir;
  std::filesystem::create_directories(dir.Path("dfd.ini"));  // neither readable nor writable
  QWidget window;
  window.resize(300, 200);

  TScriptedAnswerer answers;
  TWindowPlace said(window, dir.AppFolder(), setting::kHelpGeometry, &answers);
  EXPECT_FALSE(said.Restore());
  said.Save();
  ASSERT_EQ(answers.Calls().size(), 2u);
  for (const auto& call : answers.Calls()) EXPECT_EQ(call.type, TMsgDlgType::Error);

  TWindowPlace quiet(window, dir.AppFolder(), setting::kHelpGeometry, nullptr);
  EXPECT_FALSE(quiet.Restore());
  quiet.Changed();
  quiet.Save();  // no exception, nothing to say it to
  EXPECT_FALSE(quiet.Due());
  EXPECT_EQ(window.size(), QSize(300, 200));
}

}  // namespace
}  // namespace qs
