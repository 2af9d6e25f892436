#include "doorways/doorwaysettings.h"

#include "store/settings.h"

namespace qs {

void ReadDoorwaySettings(TSettings& settings, TDoorwaySettings& d) {
  using namespace setting;
  d.border = settings.Number(kDoorBorder);
  d.borderColor = settings.Colour(kDoorBorderColor);
  d.pageBgColor = settings.Colour(kDoorPageBgColor);
  d.tableBgColor = settings.Colour(kDoorTableBgColor);
  d.cellPadding = settings.Number(kDoorCellPadding);
  d.cellSpacing = settings.Number(kDoorCellSpacing);
  d.titleSize = settings.Number(kDoorTitleSize);
  d.titleFace = settings.Text(kDoorTitleFace);
  d.titleColor = settings.Colour(kDoorTitleColor);
  d.bodySize = settings.Number(kDoorBodySize);
  d.bodyFace = settings.Text(kDoorBodyFace);
  d.bodyColor = settings.Colour(kDoorBodyColor);
  d.java = settings.Text(kDoorJava);
}

}  // namespace qs
