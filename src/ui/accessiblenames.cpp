#include "ui/accessiblenames.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QToolBox>
#include <QVariant>

namespace qs {

namespace {

// The property that marks a name this file gave, which it may give again.
constexpr char kFromCaption[] = "qsNameFromCaption";

// A control a caption can stand for: it takes the keyboard and has no caption of its own.
bool Captionable(const QWidget* w) {
  return w && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QAbstractButton*>(w) &&
         !qobject_cast<const QLabel*>(w);
}

// The first widget of an item (a field that is a row of widgets: its first one).
QWidget* FirstWidget(QLayoutItem* item) {
  if (!item) return nullptr;
  if (QWidget* w = item->widget()) return w;
  if (QLayout* inner = item->layout())
    for (int i = 0; i < inner->count(); ++i)
      if (QWidget* w = FirstWidget(inner->itemAt(i))) return w;
  return nullptr;
}

// The edit of a spin box or of an editable combo box is named by the control it belongs to.
bool PartOfAControl(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)) return true;
  return false;
}

bool Unnamed(QWidget* w) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
  return !accessible || accessible->text(QAccessible::Name).trimmed().isEmpty();
}

void Link(QLabel* label, QWidget* field) {
  if (label && !label->buddy() && Captionable(field)) label->setBuddy(field);
}

void LinkLayout(QLayout* layout) {
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    for (int row = 0; row < form->rowCount(); ++row)
      Link(qobject_cast<QLabel*>(FirstWidget(form->itemAt(row, QFormLayout::LabelRole))),
           FirstWidget(form->itemAt(row, QFormLayout::FieldRole)));
  } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    for (int row = 0; row < grid->rowCount(); ++row)
      for (int column = 0; column + 1 < grid->columnCount(); ++column)
        if (auto* label = qobject_cast<QLabel*>(FirstWidget(grid->itemAtPosition(row, column))))
          Link(label, FirstWidget(grid->itemAtPosition(row, column + 1)));
  } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
    const bool across =
        box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    for (int i = 0; across && i + 1 < box->count(); ++i)
      if (auto* label = qobject_cast<QLabel*>(box->itemAt(i)->widget()))
        Link(label, FirstWidget(box->itemAt(i + 1)));
  }
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* inner = layout->itemAt(i)->layout()) LinkLayout(inner);
}

}  // namespace

QString WithoutMnemonic(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

void SetAccessibleName(QWidget* control, const QString& caption) {
  control->setAccessibleName(WithoutMnemonic(caption).simplified());
  control->setProperty(kFromCaption, QVariant());
}

void NameControls(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    // The names given last time go: the captions may have changed.
    if (w->property(kFromCaption).toBool()) w->setAccessibleName(QString());
    if (QLayout* layout = w->layout()) LinkLayout(layout);
    // A scroll area that only frames other controls is no stop of its own on the way
    // through the window (it still scrolls to the control that takes the focus).
    auto* area = qobject_cast<QScrollArea*>(w);
    if (area && area->widget()) {
      const auto inside = area->widget()->findChildren<QWidget*>();
      if (std::any_of(inside.begin(), inside.end(),
                      [](const QWidget* c) { return c->focusPolicy() & Qt::TabFocus; }))
        area->setFocusPolicy(Qt::NoFocus);
    }
  }
  for (QLabel* label : root->findChildren<QLabel*>()) {
    QWidget* buddy = label->buddy();
    if (!buddy) continue;
    const bool ours = buddy->property(kFromCaption).toBool();
    if (!ours && !buddy->accessibleName().isEmpty()) continue;  // named by hand
    buddy->setAccessibleName(WithoutMnemonic(label->text()).simplified());
    buddy->setProperty(kFromCaption, true);
  }
  // What is still without a name in a panel of a stack (the panel's one list or grid) is
  // named by the panel's caption.
  for (QToolBox* box : root->findChildren<QToolBox*>())
    for (int i = 0; i < box->count(); ++i)
      for (QWidget* w : box->widget(i)->findChildren<QWidget*>()) {
        if (!Captionable(w) || PartOfAControl(w) || !Unnamed(w)) continue;
        QWidget* p = w->parentWidget();
        while (p && !qobject_cast<QToolBox*>(p)) p = p->parentWidget();
        if (p != box) continue;  // the panel of a stack inside this one names it
        w->setAccessibleName(WithoutMnemonic(box->itemText(i)).simplified());
        w->setProperty(kFromCaption, true);
      }
}

}  // namespace qs
