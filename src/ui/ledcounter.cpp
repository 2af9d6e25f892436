#include "ui/ledcounter.h"

#include <algorithm>

namespace qs {

void MakeSolid(QLCDNumber* number) {
  number->setSegmentStyle(QLCDNumber::Flat);
  // A segment is a fifth of the smaller of 5/12 of the height and the width's share per
  // digit: 36 pixels high and 24 wide a digit give strokes of three.
  number->setFixedSize(24 * std::max(number->digitCount(), 1) + 4, 36);
  number->setStyleSheet(QStringLiteral("QLCDNumber { color: #102a43; background: transparent; }"));
}

TLedCounter::TLedCounter(QWidget* parent) : QLCDNumber(3, parent) {
  // Solid segments: shaded ones read as faint outlines on a light ground.
  setSegmentStyle(QLCDNumber::Flat);
  setFrameShape(QFrame::NoFrame);
  // Digits large enough that a lone narrow "1" still reads as a number.
  setFixedSize(72, 36);
  Show({});
}

void TLedCounter::Show(const TCounter& counter) {
  green_ = counter.green;
  display(counter.count);
  setToolTip(QString::number(counter.count));
  const QColor colour = counter.green ? QColor(0x00, 0x88, 0x00) : QColor(0xFF, 0x00, 0x00);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, colour);
  setPalette(p);
  // A skin's style sheet would override the palette; the segments take the style's colour.
  setStyleSheet(
      QStringLiteral("QLCDNumber { color: %1; background: transparent; }").arg(colour.name()));
}

}  // namespace qs
