// When the quiet update look may ask the server again, and which server numbers are news.
#include "engines/updatewatch.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(UpdateWatchRules, ALookIsDueADayAfterTheLastOne) {
  const QDateTime now(QDate(2026, 12, 14), QTime(8, 30), Qt::UTC);
  constexpr qint64 kMinute = 60 * 1000;
  const struct {
    const char* name;
    std::string stored;  // [Application] updatechecked
    qint64 until;        // milliseconds until due
  } kCases[] = {
      {"never looked", "", 0},
      {"not a time", "last Tuesday", 0},
      {"a minute short of a day", "2026-12-13T08:31:00Z", kMinute},
      {"an hour ago", "2026-12-14T07:30:00Z", kUpdateCheckIntervalMSecs - 60 * kMinute},
      {"a day to the second", "2026-12-13T08:30:00Z", 0},
      {"three days ago", "2026-12-11T08:30:00Z", 0},
      // The same moment as an hour ago, written with another zone's offset.
      {"offset of another zone", "2026-12-14T08:30:00+01:00",
       kUpdateCheckIntervalMSecs - 60 * kMinute},
      {"ahead of now: the clock was put back", "2026-12-14T09:30:00Z", 0},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(UntilUpdateCheckDue(UpdateCheckedTime(c.stored), now), c.until) << c.name;
}

TEST(UpdateWatchRules, TheStoredTimeIsTheSameMomentInAnyZone) {
  const QDateTime local(QDate(2026, 7, 1), QTime(23, 15, 40), Qt::LocalTime);
  const std::string text = UpdateCheckedText(local);
  EXPECT_TRUE(text.ends_with("Z")) << text;
  EXPECT_EQ(UpdateCheckedTime(text), local);
  EXPECT_EQ(UntilUpdateCheckDue(UpdateCheckedTime(text), local), kUpdateCheckIntervalMSecs);
}

TEST(UpdateWatchRules, AServerNumberIsNewsWhenNewerThanTheInstalledAndTheToldOne) {
  const struct {
    int64_t local, server, told;
    bool news;
  } kCases[] = {
      {5, 7, 0, true},   // never told anything
      {5, 7, 6, true},   // newer than the one told before
      {5, 7, 7, false},  // told already
      {5, 7, 9, false},  // the server went back below the one told
      {7, 7, 0, false},  // installed
      {8, 7, 0, false},  // older than the installed one
      {7, 8, 7, true},   // the one told was installed, and a newer one came
  };
  for (const auto& c : kCases)
    EXPECT_EQ(UpdateIsNews(c.local, c.server, c.told), c.news)
        << c.local << " " << c.server << " " << c.told;
}

}  // namespace
}  // namespace qs
