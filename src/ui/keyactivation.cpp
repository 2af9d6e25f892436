#include "ui/keyactivation.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "ui/htmldelegate.h"

namespace qs {

TKeyAction::TKeyAction(QAbstractItemView* view, std::vector<int> keys,
                       std::function<bool(const QModelIndex&)> action)
    : QObject(view), view_(view), keys_(std::move(keys)), action_(std::move(action)) {
  view->installEventFilter(this);
}

bool TKeyAction::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_ || event->type() != QEvent::KeyPress) return false;
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  // Ctrl+Space and the like keep their own meaning (toggling the selection).
  if (keyEvent->modifiers() & ~(Qt::KeypadModifier)) return false;
  // (An open cell editor takes the keys itself: they never reach the view.)
  if (std::find(keys_.begin(), keys_.end(), keyEvent->key()) == keys_.end() ||
      !view_->currentIndex().isValid())
    return false;
  return action_(view_->currentIndex());
}

void OnEnter(QAbstractItemView* view, std::function<void(const QModelIndex&)> action) {
  new TKeyAction(view, {Qt::Key_Return, Qt::Key_Enter}, [action](const QModelIndex& i) {
    action(i);
    return true;
  });
}

void OpenWithKeys(QAbstractItemView* view, std::function<void(const QModelIndex&)> action) {
  new TKeyAction(view, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space},
                 [action](const QModelIndex& i) {
                   action(i);
                   return true;
                 });
}

void FollowLinksWithKeys(QAbstractItemView* view, THtmlDelegate* delegate) {
  new TKeyAction(view, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space},
                 [delegate](const QModelIndex& i) { return delegate->FollowLink(i); });
}

bool FocusFirstControl(QWidget* panel) {
  for (QWidget* w = panel->nextInFocusChain(); w != panel; w = w->nextInFocusChain()) {
    if (!panel->isAncestorOf(w)) continue;
    if (w->isVisibleTo(panel) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
  }
  return false;
}

}  // namespace qs
