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

TRankAxes RankChartAxes(const TRankChart& chart, int maxPositionSteps) {
  TRankAxes axes;
  axes.depth = chart.depth;
  if (chart.points == 0) return axes;
  axes.axes = true;

  // Positions: whole steps of 1, 2, 5, 10, 20, 25, 50 ... from 1, at most maxPositionSteps of
  // them (never fewer than one), the last tick at or after one past the worst position.
  const int worst = std::max(chart.worst, 1);
  const int positionSteps = std::clamp(maxPositionSteps, 1, kMaxPositionSteps);
  int step = 1;
  for (int nice : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 10000, 100000, 1000000}) {
    step = nice;
    if ((worst + nice - 1) / nice <= positionSteps) break;
  }
  axes.tickInterval = step;
  axes.positionMax = 1 + double(step) * ((worst + step - 1) / step);

  // Time: the points that fall on one day are told apart by the time in the labels.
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
  // The ticks fall on whole days (a point alone: its day), or on whole hours for checks of
  // less than a day, with room before the first point and after the last.
  const QDateTime first = QDateTime::fromMSecsSinceEpoch(chart.first);
  const QDateTime last = QDateTime::fromMSecsSinceEpoch(chart.last);
  if (chart.first == chart.last || chart.last - chart.first >= kDay) {
    QDateTime from(first.date(), QTime(0, 0));
    if (from == first) from = from.addDays(-1);
    const qint64 span = from.date().daysTo(last.date()) + 1;
    const qint64 every = (span + kMaxTimeSteps - 1) / kMaxTimeSteps;  // days between ticks
    const qint64 steps = (span + every - 1) / every;
    axes.timeMin = from.toMSecsSinceEpoch();
    axes.timeMax = from.addDays(steps * every).toMSecsSinceEpoch();
    axes.timeTicks = int(steps + 1);
  } else {
    QDateTime from(first.date(), QTime(first.time().hour(), 0));
    if (from == first) from = from.addSecs(-3600);
    const qint64 span = (chart.last - from.toMSecsSinceEpoch()) / kHour + 1;  // hours
    const qint64 every = (span + kMaxTimeSteps - 1) / kMaxTimeSteps;
    const qint64 steps = (span + every - 1) / every;
    axes.timeMin = from.toMSecsSinceEpoch();
    axes.timeMax = axes.timeMin + steps * every * kHour;
    axes.timeTicks = int(steps + 1);
    axes.withTime = true;  // hour ticks: a date alone would repeat
  }
  axes.timeFormat = regional::ShortDateFormat();
  if (sameDay) axes.timeFormat += QStringLiteral(" hh:mm");
  return axes;
}

}  // namespace qs
