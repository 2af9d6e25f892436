#include "ui/headings.h"

#include <QHeaderView>
#include <algorithm>

namespace qs {

void FitHeadings(QHeaderView* header) {
  for (int i = 0; i < header->count(); ++i) {
    if (header->isSectionHidden(i)) continue;
    const int needed = header->sectionSizeHint(i);
    if (header->sectionSize(i) < needed) header->resizeSection(i, needed);
  }
}

}  // namespace qs
