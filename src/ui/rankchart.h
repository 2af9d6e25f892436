// The chart of the History panel: best position over time, one line per engine, drawn with
// Qt Charts from the history's chart data. The axes follow RankChartAxes(): position 1 at the
// top, room below the worst position, dates with the time when two checks fall on one day; a
// check that found nothing is a gap in its line. When no check found the URL the chart has no
// axes and its title says so.
#pragma once

#include <QColor>

#include "base/langtable.h"
#include "ranking/rankaxes.h"
#include "ranking/rankhistorylist.h"

class QChart;

namespace qs {

// Shows `data` in the chart. Nothing of the previous drawing stays: its series take the new
// points or go, and without a hit the axes go too. The chart's own legend is hidden: a line
// with gaps is several series; RankLegendHtml() is the legend to show beside it. Axis titles
// and the text for a history without a hit come from `language`.
// `maxPositionSteps` is the most labelled steps of the position axis (RankChartAxes()).
void DrawRankChart(QChart& chart, const TRankChart& data, const TLanguageTable& language,
                   int maxPositionSteps = kMaxPositionSteps);

// The colour of line `index` of the chart.
QColor RankLineColour(size_t index);

// A small HTML text naming each engine's line in its colour (engines without a point left out).
QString RankLegendHtml(const TRankChart& data);

}  // namespace qs
