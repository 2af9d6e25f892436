#include "ranking/rankaxes.h"

#include <QDateTime>
#include <algorithm>
#include <set>

#include "platform/regional.h"

namespace qs {

namespace {

constexpr qint64 kHour = 3600 * 1000LL;
constexpr qint64 kDay = 24 * kHour;

}  // namespace

TRankAxes RankChartAxes(const TRankChart& chart) {
  TRankAxes axes;
  axes.depth = chart.depth;
  if (chart.points == 0) return axes;
  axes.axes = true;

  // Positions: whole steps of 1, 2, 5, 10, 20, 25, 50 ... from 1, at most kMaxPositionSteps of
  // them, the last tick at or after one past the worst position.
  const int worst = std::max(chart.worst, 1);
  int step = 1;
  for (int nice : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 10000, 100000, 1000000}) {
    step = nice;
    if ((worst + nice - 1) / nice <= kMaxPositionSteps) break;
  }
  axes.tickInterval = step;
  axes.positionMax = 1 + double(step) * ((worst + step - 1) / step);

  // Time: a point alone gets half a day either side; otherwise a twentieth of the span (at
  // least a minute) either side, so that no point sits on the frame.
  std::set<QDate> days;
  std::set<qint64> moments;
  bool sameDay = false;
  for (const TRankChartLine& line : chart.lines)
    for (const auto& segment : line.segments)
      for (const TRankChartPoint& p : segment) {
        if (!moments.insert(p.msecs).second) continue;
        sameDay = !days.insert(QDateTime::fromMSecsSinceEpoch(p.msecs).date()).second || sameDay;
      }
  axes.withTime = sameDay;
  if (chart.first == chart.last) {
    axes.timeMin = chart.first - kDay / 2;
    axes.timeMax = chart.last + kDay / 2;
    axes.timeTicks = 3;  // the middle one at the point
  } else {
    const qint64 room = std::max<qint64>((chart.last - chart.first) / 20, 60 * 1000LL);
    axes.timeMin = chart.first - room;
    axes.timeMax = chart.last + room;
    // A tick a day for a short history; fewer, wider labels when they carry the time.
    const qint64 span = (axes.timeMax - axes.timeMin) / kDay;
    axes.timeTicks = int(std::clamp<qint64>(span + 1, 2, sameDay ? 5 : 6));
  }
  axes.timeFormat = regional::ShortDateFormat();
  if (sameDay) axes.timeFormat += QStringLiteral(" hh:mm");
  return axes;
}

}  // namespace qs
