// What a user without a mouse, or on a small screen, meets on the Ranking, Database and
// Options windows: every panel opens from the keyboard, Return in a field presses the
// button a user expects, and no field of the record editor is out of sight.
#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBox>
#include <QWindow>
#include <algorithm>
#include <set>
#include <string_view>

#include "engines/enginefields.h"
#include "ranking/rankhistory.h"
#include "ui/databasepage.h"
#include "ui/desktopfixture.h"
#include "ui/enginetablepanel.h"
#include "ui/optionsform.h"
#include "ui/rankingpage.h"

namespace qs::test {
namespace {

class KeyboardWalkTest : public DesktopTest {
 protected:
  // `window` shown and active, so that its shortcuts and default buttons work as under a
  // window manager.
  void ShowActive(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // Tab pressed again and again from the first control of `panel` visits each of its visible,
  // enabled controls that take focus by Tab.
  void ExpectTabReachesEveryControlOf(QWidget* panel) {
    std::vector<QWidget*> controls;
    for (QWidget* w : panel->findChildren<QWidget*>())
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
        controls.push_back(w);
    ASSERT_FALSE(controls.empty());
    controls.front()->setFocus(Qt::TabFocusReason);
    std::set<QWidget*> visited;
    for (size_t i = 0; i < 4 * controls.size() + 20; ++i) {
      QWidget* now = QApplication::focusWidget();
      ASSERT_NE(now, nullptr);
      visited.insert(now);
      QTest::keyClick(now, Qt::Key_Tab);
    }
    for (QWidget* w : controls) {
      // A combo box is reached in its own line edit; of radio buttons that exclude each other
      // Tab stops at the checked one and the arrows choose (as everywhere).
      auto* radio = qobject_cast<QRadioButton*>(w);
      const bool reached = std::any_of(visited.begin(), visited.end(), [w, radio](QWidget* v) {
        return v == w || w->isAncestorOf(v) ||
               (radio && radio->autoExclusive() && qobject_cast<QRadioButton*>(v) &&
                v->parentWidget() == w->parentWidget());
      });
      EXPECT_TRUE(reached) << w->metaObject()->className() << " " << w->objectName().toStdString()
                           << " " << w->accessibleName().toStdString();
    }
  }
  // The letter after the '&' of a caption, or 0 without a mnemonic.
  static QChar Mnemonic(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
      if (caption[i] != QLatin1Char('&')) continue;
      if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toUpper();
      ++i;
    }
    return QChar();
  }
};

// The History panel has no menu entry: Alt and the letter its caption marks opens it, and the
// Check panel again, in English and in Spanish alike (the letter never one of the menu bar's).
TEST_F(KeyboardWalkTest, TheRankingPanelsOpenWithAltAndTheirLetterInBothLanguages) {
  Open();
  for (const char* language : {"actEnglish", "actSpanish"}) {
    SCOPED_TRACE(language);
    form->Command(language)->trigger();
    form->Command("actRankingOpen")->trigger();
    ShowActive(form.get());
    TRankingPage* page = form->RankingPage();
    auto* panels = page->findChild<QToolBox*>(QStringLiteral("RankingPanels"));
    ASSERT_NE(panels, nullptr);
    const struct {
      int item;
      TRankingPanel opened;
    } cases[] = {{1, TRankingPanel::History}, {0, TRankingPanel::Check}};
    for (const auto& c : cases) {
      const QChar letter = Mnemonic(panels->itemText(c.item));
      ASSERT_FALSE(letter.isNull()) << panels->itemText(c.item).toStdString();
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(),
                      Qt::Key(letter.unicode()), Qt::AltModifier);
      // A mnemonic clicks its button as an animated click, from the event loop.
      EXPECT_TRUE(QTest::qWaitFor([&] { return page->OpenedPanel() == c.opened; }))
          << panels->itemText(c.item).toStdString();
    }
  }
}

// At 1024x600 under the Spanish captions, with the grid beside it widened as far as it goes, the
// record editor of the Database page shows every field beside or below its caption: nothing
// needs a sideways scroll to be seen or typed in.
TEST_F(KeyboardWalkTest, TheRecordEditorKeepsEveryFieldInSightOnASmallSpanishScreen) {
  Open();
  form->Command("actSpanish")->trigger();
  form->resize(1024, 600);
  form->Command("actMainDatabase")->trigger();
  ShowActive(form.get());
  TEngineTablePanel* main = form->DatabasePage()->MainPanel();
  auto* editor = main->findChild<QScrollArea*>();  // the grid is no QScrollArea
  ASSERT_NE(editor, nullptr);
  // The grid takes all the splitter gives it: the editor is as narrow as it may be made.
  auto* split = main->findChild<QSplitter*>();
  ASSERT_NE(split, nullptr);
  split->setSizes({10000, 1});
  QTest::qWait(0);  // the layouts' pending requests
  QApplication::processEvents();
  EXPECT_EQ(editor->horizontalScrollBar()->maximum(), 0);
  const int visibleWidth = editor->viewport()->width();
  for (const TEngineColumn& column : EngineColumns()) {
    if (column.captionKey.empty()) continue;  // not in the editor
    const std::string name(column.name);
    SCOPED_TRACE(name);
    QWidget* field = main->Editor(name);
    ASSERT_NE(field, nullptr);
    const QPoint left = field->mapTo(editor->viewport(), QPoint(0, 0));
    EXPECT_GE(left.x(), 0);
    EXPECT_LE(left.x() + field->width(), visibleWidth);
    EXPECT_GE(field->width(), field->minimumSizeHint().width());
    // A short value (a name, a country, a number) shows whole; a long address has its tip.
    auto* line = qobject_cast<QLineEdit*>(field);
    if (line && line->text().size() <= 16) {
      EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()) + 8, line->width())
          << line->text().toStdString();
    }
  }
}

// Return in a field of the Options window applies that panel, as the panel's Apply button is
// its default; it never opens the certificates file dialog nor closes the window.
TEST_F(KeyboardWalkTest, ReturnInAnOptionsFieldPressesThatPanelsApply) {
  Open();
  TOptionsForm* options = form->OptionsForm();
  int browsed = 0;
  options->BrowseCaFile = [&browsed](const std::string&) {
    ++browsed;
    return std::string();
  };
  auto* panels = options->findChild<QTabWidget*>();
  ASSERT_NE(panels, nullptr);
  const struct {
    TOptionsPanel panel;
    const char* field;
  } cases[] = {{TOptionsPanel::Proxy, "ProxyHost"},
               {TOptionsPanel::Proxy, "CaFile"},
               {TOptionsPanel::TimeoutsPorts, "Timeout"},
               {TOptionsPanel::Language, "Language"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    options->OpenPanel(c.panel);
    ShowActive(options);
    QWidget* page = panels->widget(int(c.panel));
    auto* apply = page->findChild<QPushButton*>(QStringLiteral("Apply"));
    ASSERT_NE(apply, nullptr);
    auto* field = page->findChild<QWidget*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QSignalSpy applied(apply, &QPushButton::clicked);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(browsed, 0);
  }
}

// The Options window, open when the language changes, grows with the longer Spanish captions
// and stays whole on its screen: it moves left rather than out past the right edge.
TEST_F(KeyboardWalkTest, TheOptionsWindowStaysOnScreenWhenItsCaptionsGrow) {
  Open();
  TOptionsForm* options = form->OptionsForm();
  options->OpenPanel(TOptionsPanel::Language);
  ShowActive(options);
  const QRect area = options->screen()->availableGeometry();
  const int englishWidth = options->frameGeometry().width();
  // As far right as the English window goes on this screen.
  options->move(area.right() + 1 - englishWidth, area.top());
  QApplication::processEvents();
  ASSERT_EQ(options->frameGeometry().right(), area.right());
  form->Command("actSpanish")->trigger();
  QApplication::processEvents();
  const QRect frame = options->frameGeometry();
  ASSERT_GT(frame.width(), englishWidth);  // the Spanish tabs are wider
  // Whole where it fits; else from the screen's left edge, as much of it as the screen holds.
  EXPECT_GE(frame.left(), area.left());
  if (frame.width() <= area.width()) {
    EXPECT_LE(frame.right(), area.right());
  } else {
    EXPECT_EQ(frame.left(), area.left());
  }
  EXPECT_GE(frame.top(), area.top());
}

// Tab alone reaches every control of each panel of the Ranking, MetaTags, Doorways and Database
// pages and of the Options window, in Spanish on a small screen: a control that takes focus
// but that Tab never visits is out of a keyboard user's reach.
TEST_F(KeyboardWalkTest, TabReachesEveryControlOfEachPanel) {
  // A project with a ranking history of two checks, so that the history table has rows.
  dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.test\r\n");
  dir.Write("data/domains/site.test.zro", "[Session]\r\nCount=1\r\n[List]\r\nIndex\r\n");
  dir.Write("data/domains/projects/site.test/Index.zro",
            "[Index]\r\nurl=http://www.site.test/\r\nkey1=widgets\r\n");
  std::string history = std::string(kRankHistoryHeadings) + "\r\n";
  for (int day : {1, 2}) {
    TRankCheck check;
    check.when = QDateTime(QDate(2026, 4, day), QTime(9, 0));
    check.engine = "Alpha";
    check.keyword = "widgets";
    check.depth = 10;
    check.positions = {day + 2};
    history += RankCheckLine(check) + "\r\n";
  }
  dir.Write("data/domains/projects/site.test/Index.rnk", history);
  Open();
  form->Command("actSpanish")->trigger();
  form->resize(1024, 600);
  ShowActive(form.get());
  for (const char* command :
       {"actRankingOpen", "RankingHistory", "actMetaCreator", "actMetaEditor", "actPageOptions",
        "actContentEditor", "actMainDatabase", "actCustomDatabase", "actDatabaseUpdates"}) {
    SCOPED_TRACE(command);
    if (std::string_view(command) == "RankingHistory") {
      form->RankingPage()->OpenPanel(TRankingPanel::History);
      ASSERT_GT(form->RankingPage()->HistoryTable()->model()->rowCount(), 0);
    } else {
      form->Command(command)->trigger();
    }
    QApplication::processEvents();
    // The open panel of the page in front (of the inner stack where the panel has one).
    QToolBox* stack = nullptr;
    for (QToolBox* box : form->findChildren<QToolBox*>())
      if (box->isVisible() && (!stack || stack->isAncestorOf(box))) stack = box;
    ASSERT_NE(stack, nullptr);
    ExpectTabReachesEveryControlOf(stack->currentWidget());
  }
  TOptionsForm* options = form->OptionsForm();
  auto* tabs = options->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  for (int panel = 0; panel < tabs->count(); ++panel) {
    SCOPED_TRACE(panel);
    options->OpenPanel(TOptionsPanel(panel));
    ShowActive(options);
    ExpectTabReachesEveryControlOf(tabs->currentWidget());
  }
}

}  // namespace
}  // namespace qs::test
