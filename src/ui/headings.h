// Column headings that show their whole caption.
#pragma once

class QHeaderView;

namespace qs {

// Widens every section of `header` that is narrower than its caption needs (a caption in
// another language is often longer); wider sections, and the user's own widths, stay.
void FitHeadings(QHeaderView* header);

}  // namespace qs
