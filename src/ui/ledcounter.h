// An LED-style counter: a number in green, or in red once it is over its limit.
#pragma once

#include <QLCDNumber>

#include "projects/projecteditor.h"

namespace qs {

// Gives an LCD counter solid segments in the text's dark blue on a clear ground, and a size
// at which its digits (five at most) are drawn with strokes three pixels wide: the shaded
// segments of the default style read as faint outlines on a light ground, and a lone "1" as
// a thin broken line.
void MakeSolid(QLCDNumber* number);

class TLedCounter : public QLCDNumber {
  Q_OBJECT
 public:
  explicit TLedCounter(QWidget* parent = nullptr);

  void Show(const TCounter& counter);
  bool Green() const { return green_; }

 private:
  bool green_ = true;
};

}  // namespace qs
