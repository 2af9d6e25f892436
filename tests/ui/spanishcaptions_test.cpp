// Under the Spanish table the lists' headings are Spanish and show their whole caption.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

#include "ui/databasepage.h"
#include "ui/desktopfixture.h"
#include "ui/enginetablepanel.h"
#include "ui/rankingpage.h"
#include "ui/submitpage.h"

namespace qs::test {
namespace {

class SpanishCaptionsTest : public DesktopTest {
 protected:
  static QStringList Headings(const QTableView* view) {
    QStringList headings;
    for (int c = 0; c < view->model()->columnCount(); ++c)
      headings << view->model()->headerData(c, Qt::Horizontal).toString();
    return headings;
  }
  // The headings whose section is narrower than its caption needs.
  static QStringList Clipped(const QTableView* view) {
    QStringList clipped;
    const QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
      if (header->sectionSize(c) < header->sectionSizeHint(c))
        clipped << view->model()->headerData(c, Qt::Horizontal).toString();
    return clipped;
  }
};

TEST_F(SpanishCaptionsTest, HeadingsAreSpanishAndFitTheirText) {
  Open();
  form->Command("actSpanish")->trigger();
  ASSERT_EQ(Text("lang"), "spanish");

  // The activity list's engines column and the Database grid's columns, the kinds in the
  // view choice and the counters: no English name left.
  const QStringList activity = Headings(form->SubmitPage()->ActivityView());
  ASSERT_FALSE(activity.isEmpty());
  EXPECT_EQ(activity[0], QStringLiteral("Buscadores"));
  auto* manual = form->SubmitPage()->findChild<QTableView*>(QStringLiteral("ManualEngines"));
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(Headings(manual).value(0), QStringLiteral("Buscadores"));
  TEngineTablePanel* main = form->DatabasePage()->MainPanel();
  const QStringList grid = Headings(main->Grid());
  for (const char* english : {"Engines", "FFA's", "Networks", "id", "db_type", "trial"})
    EXPECT_FALSE(grid.contains(QString::fromLatin1(english))) << english;
  auto* view = main->findChild<QComboBox*>(QStringLiteral("TypeView"));
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < view->count(); ++i)
    for (const char* english : {"Engines", "FFA's", "Networks"})
      EXPECT_NE(view->itemText(i), QString::fromLatin1(english));

  // Every heading shows its whole caption.
  for (const QTableView* table :
       {static_cast<const QTableView*>(form->SubmitPage()->ActivityView()),
        static_cast<const QTableView*>(main->Grid()),
        static_cast<const QTableView*>(form->RankingPage()->HistoryTable())})
    EXPECT_TRUE(Clipped(table).isEmpty())
        << table->objectName().toStdString() << ": "
        << Clipped(table).join(QStringLiteral(", ")).toStdString();

  // The kinds a queued entry names keep the engine tables' spelling, or no record would
  // match them.
  EXPECT_EQ(Text("187"), "Engines");
}

}  // namespace
}  // namespace qs::test
