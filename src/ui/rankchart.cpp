#include "ui/rankchart.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include "ranking/rankaxes.h"

namespace qs {

namespace {

const QColor kLineColours[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                               QColor(148, 103, 189), QColor(255, 127, 14),  QColor(23, 190, 207),
                               QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127),
                               QColor(188, 189, 34)};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

QColor RankLineColour(size_t index) {
  return kLineColours[index % std::size(kLineColours)];
}

QString RankLegendHtml(const TRankChart& data) {
  QString html;
  for (size_t i = 0; i < data.lines.size(); ++i)
    if (!data.lines[i].segments.empty())
      html += QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2&nbsp;&nbsp; ")
                  .arg(RankLineColour(i).name(),
                       QString::fromStdString(data.lines[i].engine).toHtmlEscaped());
  return html;
}

void DrawRankChart(QChart& chart, const TRankChart& data, const TLanguageTable& language,
                   int maxPositionSteps) {
  chart.legend()->hide();
  chart.setTitle(QString());
  const TRankAxes axes = RankChartAxes(data, maxPositionSteps);
  auto* time = qobject_cast<QDateTimeAxis*>(chart.axes(Qt::Horizontal).value(0));
  auto* position = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
  if (!axes.axes) {
    // Checks without a hit say so instead of an empty frame; no checks at all say nothing
    // here (the panel's note does).
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
      chart.removeAxis(axis);
      delete axis;
    }
    if (axes.depth > 0)
      chart.setTitle(Q(language.Lookup("ranknotin")) + QLatin1Char(' ') +
                     QString::number(axes.depth) + QLatin1Char(' ') +
                     Q(language.Lookup("ranknotinany")));
    return;
  }

  if (!time) {
    time = new QDateTimeAxis;
    chart.addAxis(time, Qt::AlignBottom);
  }
  time->setTitleText(Q(language.Lookup("rankaxisdate")));
  time->setFormat(axes.timeFormat);
  time->setRange(QDateTime::fromMSecsSinceEpoch(axes.timeMin),
                 QDateTime::fromMSecsSinceEpoch(axes.timeMax));
  time->setTickCount(axes.timeTicks);
  if (!position) {
    position = new QValueAxis;
    position->setReverse(true);  // the best position at the top
    position->setLabelFormat(QStringLiteral("%.0f"));
    position->setTickType(QValueAxis::TicksDynamic);
    chart.addAxis(position, Qt::AlignLeft);
  }
  position->setTitleText(Q(language.Lookup("rankaxisposition")));
  position->setRange(axes.positionMin, axes.positionMax);
  position->setTickAnchor(axes.tickAnchor);
  position->setTickInterval(axes.tickInterval);

  // One series per run of found checks: a check that did not find the URL is a gap. The
  // series of the last drawing take the new points (making hundreds of series again costs
  // more than drawing them); those not needed any more go, so none is left behind.
  QList<QLineSeries*> pool;
  for (QAbstractSeries* s : chart.series())
    if (auto* line = qobject_cast<QLineSeries*>(s)) pool.append(line);
  qsizetype used = 0;
  for (size_t i = 0; i < data.lines.size(); ++i) {
    const TRankChartLine& line = data.lines[i];
    const QColor colour = RankLineColour(i);
    const QString name = Q(line.engine);
    for (const auto& segment : line.segments) {
      QLineSeries* series = used < pool.size() ? pool[used] : nullptr;
      if (!series) {
        series = new QLineSeries;
        series->setPointsVisible(true);
        series->setMarkerSize(5);  // a check between two gaps is a point alone
        chart.addSeries(series);
        series->attachAxis(time);
        series->attachAxis(position);
      }
      ++used;
      series->setName(name);
      series->setColor(colour);
      QList<QPointF> points;
      points.reserve(qsizetype(segment.size()));
      for (const TRankChartPoint& p : segment)
        points.append(QPointF(double(p.msecs), double(p.position)));
      series->replace(points);
    }
  }
  for (qsizetype i = used; i < pool.size(); ++i) {
    chart.removeSeries(pool[i]);
    delete pool[i];
  }
}

}  // namespace qs
