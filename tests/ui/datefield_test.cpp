// The date picker takes a date typed whole, however the user came into the field and
// whichever order the regional format puts day, month and year in.
#include "ui/datefield.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace qs {
namespace {

enum class TEntry { Tab, SelectAll, Click, Home };

// Types as a keyboard does: a capital comes with Shift pressed on its own first.
void Type(QWidget* field, const QString& text) {
  for (QChar c : text) {
    if (!c.isUpper()) {
      QTest::keyClick(field, c.toLatin1());
      continue;
    }
    QTest::keyPress(field, Qt::Key_Shift);
    QTest::keyClick(field, c.toLatin1(), Qt::ShiftModifier);
    QTest::keyRelease(field, Qt::Key_Shift);
  }
}

struct TPicker {
  QWidget window;
  QLineEdit* before = new QLineEdit;
  TDateField* field = new TDateField;
  TPicker(const QString& format, QDate shown) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(field);
    field->setDisplayFormat(format);
    field->setCalendarPopup(true);  // as the schedule panel has it
    field->setDate(shown);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void Enter(TEntry how) {
    switch (how) {
      case TEntry::Tab:
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        break;
      case TEntry::SelectAll:
        field->setFocus();
        field->selectAll();
        break;
      case TEntry::Click:
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        break;
      case TEntry::Home:
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        break;
    }
  }
};

TEST(DateFieldTest, ADateTypedWholeIsTakenAsTypedInEveryFieldOrder) {
  // What each date tries: a month that is complete after one digit (then its separator),
  // a section of two digits, a day the shown month lacks, a 29th that only the typed year has.
  const QDate dates[] = {QDate(2027, 1, 2), QDate(2027, 3, 4), QDate(2026, 12, 31),
                         QDate(2028, 2, 29), QDate(2027, 7, 31)};
  const struct {
    QString format, typing;
  } formats[] = {{"M/d/yyyy", "M/d/yyyy"},
                 {"dd.MM.yyyy", "d.M.yyyy"},
                 {"yyyy-MM-dd", "yyyy-M-d"},
                 {"MM/dd/yyyy", "MM/dd/yyyy"},
                 // Month names, and a blank for a separator (the C locale's short format).
                 {"d MMM yyyy", "d MMM yyyy"},
                 {"MMM d, yyyy", "MMM d, yyyy"}};
  for (const auto& f : formats)
    for (TEntry how : {TEntry::Tab, TEntry::SelectAll, TEntry::Click, TEntry::Home})
      for (const QDate& date : dates) {
        const QString typed = date.toString(f.typing);
        SCOPED_TRACE(
            (f.format + " entered " + QString::number(int(how)) + " typed " + typed).toStdString());
        TPicker picker(f.format, QDate(2026, 6, 13));
        picker.Enter(how);
        Type(picker.field, typed);
        QTest::keyClick(picker.field, Qt::Key_Return);
        EXPECT_EQ(picker.field->date(), date) << picker.field->text().toStdString();
      }
}

TEST(DateFieldTest, TheEditorReadsTheTypedDayWhenTheFieldIsLeft) {
  // 31 typed while the field shows June is cut to the 30th until the month is typed; the
  // date handed on when the field is left is the typed one.
  TPicker picker("dd.MM.yyyy", QDate(2026, 6, 13));
  QDate handedOn;
  QObject::connect(picker.field, &TDateField::editingFinished, picker.field,
                   [&] { handedOn = picker.field->date(); });
  picker.Enter(TEntry::Tab);
  QTest::keyClicks(picker.field, "31");
  EXPECT_EQ(picker.field->date(), QDate(2026, 6, 30));
  QTest::keyClicks(picker.field, ".12");
  QTest::keyClick(picker.field, Qt::Key_Tab);
  EXPECT_EQ(handedOn, QDate(2026, 12, 31));
}

TEST(DateFieldTest, ArrowsAndSingleSectionsStillWorkAsBefore) {
  TPicker picker("M/d/yyyy", QDate(2026, 6, 13));
  picker.Enter(TEntry::Tab);
  QTest::keyClicks(picker.field, "9");  // the month alone; the day and year stay
  QTest::keyClick(picker.field, Qt::Key_Return);
  EXPECT_EQ(picker.field->date(), QDate(2026, 9, 13));
  // A typed day that an arrow then changes is the arrow's: 31, cut to June's 30, stepped
  // down to 29, stays 29 when the month that has a 31st follows.
  TPicker dayFirst("dd.MM.yyyy", QDate(2026, 6, 13));
  dayFirst.Enter(TEntry::Tab);
  QTest::keyClicks(dayFirst.field, "31");
  QTest::keyClick(dayFirst.field, Qt::Key_Left);  // back into the day
  QTest::keyClick(dayFirst.field, Qt::Key_Down);
  QTest::keyClicks(dayFirst.field, ".12");
  QTest::keyClick(dayFirst.field, Qt::Key_Return);
  EXPECT_EQ(dayFirst.field->date(), QDate(2026, 12, 29));
}

}  // namespace
}  // namespace qs
