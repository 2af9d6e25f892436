// The axes of the ranking history chart, worked out from the chart data alone so that the
// rules can be checked without a window: the position axis with position 1 at the top and
// room below the worst position, the time axis with room either side of its points and labels
// that tell two checks of one day apart, and the case of no point at all.
#pragma once

#include <QString>
#include <QtGlobal>

#include "ranking/rankhistorylist.h"

namespace qs {

struct TRankAxes {
  // False when no shown check found the URL: the chart has no axes, only the text saying so.
  bool axes = false;
  // The position axis, drawn reversed (min at the top). It runs from half a place above
  // position 1, so that a point at 1 is not cut by the frame, to a tick past the worst
  // position: the worst point always has a place of room below it.
  double positionMin = 0.5, positionMax = 2;
  int tickAnchor = 1;    // a labelled tick at 1 ...
  int tickInterval = 1;  // ... and every tickInterval places from there (1: every position)
  // The time axis, milliseconds since the epoch, with room either side of the first and the
  // last point; its ticks fall on whole days (whole hours for checks of less than a day).
  qint64 timeMin = 0, timeMax = 0;
  int timeTicks = 2;
  bool withTime = false;  // two points fall on one day: the labels carry the time too
  QString timeFormat;     // the labels' format (the regional short date, and the time)
  // N of "Not in the top N in any check": the smallest depth of the checks shown, so that
  // the sentence holds for every one of them (0 without checks).
  int depth = 0;
};

// The most steps between labelled positions.
inline constexpr int kMaxPositionSteps = 10;
// The most steps between time ticks (each a whole number of days, or of hours).
inline constexpr int kMaxTimeSteps = 6;

// `maxPositionSteps`: the most labelled steps the position axis may have (fewer where the
// chart is short, so that every label has the height to show).
TRankAxes RankChartAxes(const TRankChart& chart, int maxPositionSteps = kMaxPositionSteps);

}  // namespace qs
