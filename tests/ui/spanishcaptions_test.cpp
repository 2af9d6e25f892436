// Under the Spanish table the lists' headings are Spanish and show their whole caption, and Qt's
// own buttons and menus are Spanish too.
#include <gmock/gmock.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <memory>
#include <string>
#include <vector>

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

TEST_F(SpanishCaptionsTest, QtsOwnButtonsAndMenusFollowTheTable) {
  const QString spanish =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_es.qm");
  ASSERT_TRUE(QFileInfo(spanish).isFile())
      << spanish.toStdString() << " is missing: scripts/bootstrap installs Qt's translations";
  Open();
  // A button box made before the switch (it takes the new texts at once) and a line edit's
  // menu made after it.
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QLineEdit edit;
  const auto cancel = [&] { return box.button(QDialogButtonBox::Cancel)->text().toStdString(); };
  const auto editMenu = [&] {
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    std::vector<std::string> texts;  // without the shortcut after the tab
    for (const QAction* action : menu->actions())
      if (!action->isSeparator())
        texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0).toStdString());
    return texts;
  };
  const auto language = [&](const char* command) {
    form->Command(command)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  };
  EXPECT_EQ(cancel(), "Cancel");
  EXPECT_THAT(editMenu(), testing::Contains("&Undo"));

  language("actSpanish");
  ASSERT_EQ(Text("lang"), "spanish");
  EXPECT_EQ(cancel(), "Cancelar");
  EXPECT_THAT(editMenu(),
              testing::AllOf(testing::Contains("&Deshacer"), testing::Contains("&Pegar"),
                             testing::Not(testing::Contains("&Undo"))));

  language("actEnglish");
  ASSERT_EQ(Text("lang"), "english");
  EXPECT_EQ(cancel(), "Cancel");
  EXPECT_THAT(editMenu(), testing::Contains("&Undo"));
}

}  // namespace
}  // namespace qs::test
