// What a click or double click does on a list's entry, from the keyboard: Return, Enter or
// Space on the view's current entry.
#pragma once

#include <QModelIndex>
#include <QObject>
#include <functional>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace qs {

class THtmlDelegate;

// Calls an action with a view's current entry when one of `keys` is pressed in the view. The
// action says whether it did something; when it did not, the key does what it always does
// (Space selects, for one).
class TKeyAction : public QObject {
 public:
  TKeyAction(QAbstractItemView* view, std::vector<int> keys,
             std::function<bool(const QModelIndex&)> action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractItemView* view_;
  std::vector<int> keys_;
  std::function<bool(const QModelIndex&)> action_;
};

// Return and Enter.
void OnEnter(QAbstractItemView* view, std::function<void(const QModelIndex&)> action);
// Return, Enter and Space: the entry opens as it does on a double click.
void OpenWithKeys(QAbstractItemView* view, std::function<void(const QModelIndex&)> action);
// Return, Enter and Space follow the link of the current cell, or where that cell has none,
// the first link of its row, as a click on it would (the delegate's linkActivated).
void FollowLinksWithKeys(QAbstractItemView* view, THtmlDelegate* delegate);

// Puts the keyboard on the first control of `panel` that Tab would reach (visible, enabled,
// taking focus by Tab), in the focus chain's order: where a panel opened by a command starts.
// False when the panel holds none.
bool FocusFirstControl(QWidget* panel);

}  // namespace qs
