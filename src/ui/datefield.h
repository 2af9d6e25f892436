// A date picker whose date can be typed whole, as it reads: "3/4/2027" gives March 4th.
//
// QDateEdit types section by section, and three habits of it lose what was typed: digits
// typed over the whole text, or at a caret put there by a click, are dropped; a separator
// typed after a section that was already complete (the "3" of a month) skips the next
// section too; and a day the shown month lacks (31 in June, 29 in a February of another
// year) is cut to that month's last day before the month or year that allow it are typed.
// This picker starts typing at the section under the caret, lets such a separator pass (a
// blank too, as in "3 Jun 2027"), and puts back the typed day once the date allows it, also
// when the month is typed by name.
#pragma once

#include <QDateEdit>

namespace qs {

class TDateField : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDateField(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ForgetTyping();
  void RestoreTypedDay();

  bool typing_ = false;    // digits went into the current section since it was entered
  bool advanced_ = false;  // the last digit completed its section and moved on
  QString sectionDigits_;  // the digits typed into the current section
  int typedDay_ = 0;       // the day typed in this edit, while the date may still allow it
};

}  // namespace qs
