// Names for screen readers. A caption beside its field in a layout becomes the field's label
// buddy (which also lets its mnemonic focus the field), and a control whose caption is its
// buddy label takes that caption as its accessible name, so lists, grids and combo boxes are
// named as well as the line edits Qt names from their buddies by itself.
#pragma once

#include <QString>

class QWidget;

namespace qs {

// Links every caption of `root`'s layouts to the control beside it (form rows, a grid row's
// next cell, the next item of a row) where the caption has no buddy yet, then names every
// buddy from its caption. Run again after the captions change (a language switch): the
// names follow; a name set by hand (SetAccessibleName) is left alone.
void NameControls(QWidget* root);

// Names `control` for screen readers from a caption (its "&" mnemonic marks dropped).
void SetAccessibleName(QWidget* control, const QString& caption);

// A caption without its mnemonic marks ("&&" stays one "&").
QString WithoutMnemonic(const QString& caption);

}  // namespace qs
