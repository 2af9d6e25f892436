#include "ui/datefield.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qs {

TDateField::TDateField(QWidget* parent) : QDateEdit(parent) {
  // Connected first, so whoever reads the date at the end of an edit reads the typed day.
  connect(this, &QDateEdit::editingFinished, this, [this] {
    RestoreTypedDay();
    ForgetTyping();
  });
}

void TDateField::ForgetTyping() {
  typing_ = advanced_ = false;
  sectionDigits_.clear();
  typedDay_ = 0;
}

void TDateField::focusInEvent(QFocusEvent* event) {
  ForgetTyping();
  QDateEdit::focusInEvent(event);
}

void TDateField::mousePressEvent(QMouseEvent* event) {
  // A click moves the caret, opens the calendar or steps the date: typing starts afresh.
  ForgetTyping();
  QDateEdit::mousePressEvent(event);
}

void TDateField::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const int key = event->key();
  const bool plain =
      text.size() == 1 &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  const bool digit = plain && text[0].isDigit();
  const bool letter = plain && text[0].isLetter();  // a month or weekday name
  // A blank counts: it is what separates the sections of "d MMM yyyy".
  const bool separator = plain && text[0].isPrint() && !text[0].isLetterOrNumber();
  if (digit || letter) {
    const bool wholeText = lineEdit()->selectedText().size() > sectionText(currentSection()).size();
    if (wholeText) setCurrentSectionIndex(0);
    if (wholeText || !typing_) {
      // The first character replaces the section, wherever the caret stood in it.
      setSelectedSection(currentSection());
      sectionDigits_.clear();
    }
    const int before = currentSectionIndex();
    const Section section = currentSection();
    QDateEdit::keyPressEvent(event);
    if (digit) sectionDigits_ += text;
    if (digit && section == DaySection) {
      const int day = sectionDigits_.toInt();
      typedDay_ = day >= 1 && day <= 31 ? day : 0;
    }
    typing_ = true;
    advanced_ = currentSectionIndex() != before;
    if (advanced_) sectionDigits_.clear();
    // A month name may be complete without moving on; the day it allows comes back at once.
    if (advanced_ || letter) RestoreTypedDay();
    return;
  }
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
      // Shift alone, before the capital of a month name or a shifted separator: not an edit.
      QDateEdit::keyPressEvent(event);
      return;
    default:
      break;
  }
  if (separator && advanced_) {
    // The section before was complete and the caret already moved on: this separator
    // is the one the user typed after it, not a request to skip another section.
    advanced_ = false;
    event->accept();
    return;
  }
  typing_ = advanced_ = false;
  sectionDigits_.clear();
  const bool leaving =
      key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
  // Any other key (arrows, page keys, the calendar's) changes the date itself.
  if (!separator && !leaving) typedDay_ = 0;
  QDateEdit::keyPressEvent(event);
  if (separator) RestoreTypedDay();
}

void TDateField::RestoreTypedDay() {
  if (typedDay_ == 0) return;
  const QDate shown = date();
  const QDate typed(shown.year(), shown.month(), typedDay_);
  if (!typed.isValid() || typed == shown) return;  // the month or year may still come
  const int section = currentSectionIndex();
  setDate(typed);
  if (hasFocus()) {
    setCurrentSectionIndex(section);
    setSelectedSection(currentSection());
  }
}

}  // namespace qs
