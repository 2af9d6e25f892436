// Draws the HTML of list, tree and grid items (bold, font colours, links with their href), as
// the status texts of the program carry it, and reports a click on a link.
#pragma once

#include <QStyledItemDelegate>

namespace qs {

class THtmlDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // The href of the link at `pos` (in the item's own coordinates), or an empty text.
  static QString AnchorAt(const QString& html, const QFont& font, QPointF pos);
  // The href of the first link of the HTML, or an empty text.
  static QString FirstAnchor(const QString& html);

  // What a click on the link does, from the keyboard: the first link of the item, or where it
  // has none, of the first item of its row that has one. False when the row has no link.
  bool FollowLink(const QModelIndex& index);

 signals:
  void linkActivated(const QString& href, const QModelIndex& index);
};

}  // namespace qs
