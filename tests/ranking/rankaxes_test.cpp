// The axes of the ranking history chart, worked out from the chart data: the position range
// and its ticks, the time range and its labels, and a history without a hit.
#include "ranking/rankaxes.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/regional.h"

namespace qs {
namespace {

qint64 At(int day, int hour, int minute = 0) {
  return QDateTime(QDate(2026, 4, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

// A chart of one engine whose points are `segments`, and `depth` as its checks' depth.
TRankChart Chart(std::vector<std::vector<TRankChartPoint>> segments, int depth = 10) {
  TRankChart chart;
  chart.depth = depth;
  bool any = false;
  for (const auto& segment : segments)
    for (const TRankChartPoint& p : segment) {
      chart.worst = any ? std::max(chart.worst, p.position) : p.position;
      chart.first = any ? std::min(chart.first, p.msecs) : p.msecs;
      chart.last = any ? std::max(chart.last, p.msecs) : p.msecs;
      ++chart.points;
      any = true;
    }
  chart.lines.push_back({"Alpha", std::move(segments)});
  return chart;
}

TEST(RankChartAxes, PositionsRunFromAboveOneToATickPastTheWorst) {
  struct {
    int worst;
    int interval;  // the step between labelled positions
    double max;    // the axis' end, at the bottom
  } cases[] = {
      {1, 1, 2},    // one position: 1 labelled, a place of room below
      {7, 1, 8},    // every position labelled, one past the worst
      {10, 1, 11},  // still every position
      {14, 2, 15},  // 1, 3, ... 15: the worst drawn with room, the end labelled
      {13, 2, 15},  // the end on the next tick
      {22, 5, 26},  // 1, 6, ... 26
      {100, 10, 101}, {187, 20, 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.worst);
    const TRankAxes axes = RankChartAxes(Chart({{{At(1, 9), 1}, {At(2, 9), c.worst}}}));
    ASSERT_TRUE(axes.axes);
    EXPECT_EQ(axes.positionMin, 0.5);  // 1 at the top, not on the frame
    EXPECT_EQ(axes.tickAnchor, 1);
    EXPECT_EQ(axes.tickInterval, c.interval);
    EXPECT_EQ(axes.positionMax, c.max);
    EXPECT_GT(axes.positionMax, c.worst);  // no point cut in half at the bottom
    EXPECT_LE((axes.positionMax - 1) / axes.tickInterval, kMaxPositionSteps);
    // The end is a tick, so it is labelled.
    EXPECT_EQ(int(axes.positionMax - 1) % axes.tickInterval, 0);
  }
}

// A short chart asks for fewer labelled steps: the interval grows to the next nice step, the
// end stays a tick past the worst, and the ask is held between one step and the most.
TEST(RankChartAxes, FewerStepsForAShortChart) {
  struct {
    int maxSteps;
    int interval;
    double max;
  } cases[] = {
      {10, 1, 9}, {4, 2, 9}, {3, 5, 11}, {1, 10, 11}, {0, 10, 11}, {-3, 10, 11}, {50, 1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxSteps);
    const TRankAxes axes = RankChartAxes(Chart({{{At(1, 9), 3}, {At(2, 9), 8}}}), c.maxSteps);
    EXPECT_EQ(axes.tickInterval, c.interval);
    EXPECT_EQ(axes.positionMax, c.max);
    EXPECT_LE((axes.positionMax - 1) / axes.tickInterval, std::max(c.maxSteps, 1));
  }
}

TEST(RankChartAxes, TimeRangeLeavesRoomAndTellsChecksOfOneDayApart) {
  const QString date = regional::ShortDateFormat();
  // A history with a gap: found on the 1st and the 3rd, not on the 2nd (two segments).
  const TRankAxes gaps = RankChartAxes(Chart({{{At(1, 9), 5}}, {{At(3, 9), 7}}}));
  // Ticks at midnight, a day apart, from the first point's day to the day after the last.
  EXPECT_EQ(gaps.timeMin, At(1, 0));
  EXPECT_EQ(gaps.timeMax, At(4, 0));
  EXPECT_EQ(gaps.timeTicks, 4);
  EXPECT_FALSE(gaps.withTime);
  EXPECT_EQ(gaps.timeFormat, date);
  EXPECT_EQ(gaps.positionMax, 8);

  // One point: its day, from midnight to midnight (two labels, two dates).
  const TRankAxes one = RankChartAxes(Chart({{{At(2, 9), 3}}}));
  EXPECT_EQ(one.timeMin, At(2, 0));
  EXPECT_EQ(one.timeMax, At(3, 0));
  EXPECT_EQ(one.timeTicks, 2);
  // ... and one at midnight is not put on the frame.
  const TRankAxes midnight = RankChartAxes(Chart({{{At(2, 0), 3}}}));
  EXPECT_EQ(midnight.timeMin, At(1, 0));
  EXPECT_EQ(midnight.timeMax, At(3, 0));
  EXPECT_EQ(midnight.timeTicks, 3);
  EXPECT_FALSE(one.withTime);
  EXPECT_EQ(one.positionMax, 4);

  // Two checks on one day: the labels carry the time.
  const TRankAxes sameDay = RankChartAxes(Chart({{{At(2, 9), 3}, {At(2, 15, 30), 4}}}));
  EXPECT_TRUE(sameDay.withTime);
  EXPECT_EQ(sameDay.timeFormat, date + QStringLiteral(" hh:mm"));
  // Checks of less than a day: ticks on whole hours (two apart here), an hour of room before
  // a point on the hour.
  EXPECT_EQ(sameDay.timeMin, At(2, 8));
  EXPECT_EQ(sameDay.timeMax, At(2, 16));
  EXPECT_EQ(sameDay.timeTicks, 5);
  // Across midnight the hour ticks carry the time too, or two would read the same date.
  const TRankAxes night = RankChartAxes(Chart({{{At(1, 23, 10), 3}, {At(2, 0, 40), 4}}}));
  EXPECT_TRUE(night.withTime);
  EXPECT_EQ(night.timeMin, At(1, 23));
  EXPECT_EQ(night.timeMax, At(2, 1));
  EXPECT_EQ(night.timeTicks, 3);
  // A long history: whole days between ticks, at most kMaxTimeSteps steps.
  const TRankAxes month = RankChartAxes(Chart({{{At(1, 9), 3}, {At(30, 9), 4}}}));
  EXPECT_EQ(month.timeMin, At(1, 0));
  EXPECT_EQ(month.timeMax, QDateTime(QDate(2026, 5, 1), QTime(0, 0)).toMSecsSinceEpoch());
  EXPECT_EQ(month.timeTicks, 7);  // every fifth day
  // ... also when the two are points of different engines' lines.
  TRankChart twoEngines = Chart({{{At(2, 9), 3}}});
  twoEngines.lines.push_back({"Beta", {{{At(2, 9, 1), 6}}}});
  twoEngines.last = At(2, 9, 1);
  twoEngines.worst = 6;
  twoEngines.points = 2;
  EXPECT_TRUE(RankChartAxes(twoEngines).withTime);
}

TEST(RankChartAxes, NoHitMeansNoAxesAndTheSmallestDepthChecked) {
  TRankChart none;
  none.lines.push_back({"Alpha", {}});
  none.depth = 20;
  const TRankAxes axes = RankChartAxes(none);
  EXPECT_FALSE(axes.axes);
  EXPECT_EQ(axes.depth, 20);
  EXPECT_EQ(RankChartAxes(TRankChart{}).depth, 0);  // no check at all
}

}  // namespace
}  // namespace qs
