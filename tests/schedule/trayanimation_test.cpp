// The tray animation's frame pictures.
#include "schedule/trayanimation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/appfolder.h"

namespace qs {
namespace {

TEST(TrayAnimationFrames, SixteenPicturesALookCountedFromOne) {
  const struct {
    int frame;
    bool scheduled;
    const char* file;
  } cases[] = {
      {0, false, "\\tray\\normal01.png"},   {9, false, "\\tray\\normal10.png"},
      {15, false, "\\tray\\normal16.png"},  {16, false, "\\tray\\normal01.png"},  // the next cycle
      {0, true, "\\tray\\scheduled01.png"}, {15, true, "\\tray\\scheduled16.png"}};
  for (const auto& c : cases) EXPECT_EQ(TTrayAnimation::FrameFile(c.frame, c.scheduled), c.file);
}

TEST(TrayAnimationFrames, EveryFrameOfBothLooksIsShipped) {
  const TAppFolder shipped(QS_SOURCE_DIR "/data");
  for (bool scheduled : {false, true})
    for (int frame = 0; frame < TTrayAnimation::kFrames; ++frame)
      EXPECT_TRUE(std::filesystem::is_regular_file(
          shipped.Path(TTrayAnimation::FrameFile(frame, scheduled))))
          << TTrayAnimation::FrameFile(frame, scheduled);
}

}  // namespace
}  // namespace qs
