// F1 opens the help of what is in front: the page and its open panel, the options window's
// panel, a wizard; in the table's language where it has the page.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include "ui/desktopfixture.h"
#include "ui/helpform.h"
#include "ui/optionsform.h"
#include "ui/wizardforms.h"

namespace qs::test {
namespace {

class ContextHelpTest : public DesktopTest {
 protected:
  void SetUp() override {
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.com\r\n");
    dir.Write("data/domains/site.com.zro", "[Session]\r\nCount=1\r\n[List]\r\n/a.htm\r\n");
    dir.Write("data/domains/projects/site.com/_a.htm.zro",
              "[_a.htm]\r\nurl=http://site.com/a.htm\r\ntitle=a\r\n");
  }
  // F1 pressed in `window`, as the keyboard delivers it to the active window.
  void PressF1(QWidget* window) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(QApplication::activeWindow(), window);
    QTest::keyClick(window, Qt::Key_F1);
  }
  std::string Shown() {
    return form->HelpForm()->findChild<QTextBrowser*>()->source().toLocalFile().toStdString();
  }
};

TEST_F(ContextHelpTest, F1OpensTheTopicOfThePageAndPanelInFront) {
  Open();
  const struct {
    const char* command;  // opens the page and panel
    const char* file;
  } cases[] = {
      {"actAbout", "dompro.html"},
      {"actSchedule", "proschedule.html"},
      {"actHistory", "prohistory.html"},
      {"actManualEngines", "submitman.html"},
      {"actRankingOpen", "ranking.html"},
      {"actMetaEditor", "metatageditor.html"},
      {"actPreviewSave", "doorwaybuilder.html"},
      {"actReportsOpen", "reportoptions.html"},
      {"actDatabaseUpdates", "dbupdate.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    form->Command(c.command)->trigger();
    PressF1(form.get());
    ASSERT_TRUE(form->HelpForm()->isVisible());
    EXPECT_EQ(Shown(), dir.Path("data/help/") + c.file);
    form->HelpForm()->close();
  }

  // The options window's panel, and each wizard.
  form->OptionsForm()->OpenPanel(TOptionsPanel::Proxy);
  PressF1(form->OptionsForm());
  EXPECT_EQ(Shown(), dir.Path("data/help/proxy.html"));
  form->HelpForm()->close();
  form->OptionsForm()->OpenPanel(TOptionsPanel::TimeoutsPorts);
  PressF1(form->OptionsForm());
  EXPECT_EQ(Shown(), dir.Path("data/help/timeouts.html"));
  form->HelpForm()->close();
  const struct {
    TOptionsPanel panel;
    const char* file;
  } others[] = {{TOptionsPanel::Dialup, "timeouts.html"},
                {TOptionsPanel::Language, "timeouts.html"},
                {TOptionsPanel::RankKeys, "ranking.html"}};
  for (const auto& c : others) {
    SCOPED_TRACE(c.file);
    form->OptionsForm()->OpenPanel(c.panel);
    PressF1(form->OptionsForm());
    EXPECT_EQ(Shown(), dir.Path("data/help/") + c.file);
    form->HelpForm()->close();
  }
  form->OptionsForm()->close();
  form->Command("actNewProject")->trigger();
  PressF1(form->NewProjectForm());
  EXPECT_EQ(Shown(), dir.Path("data/help/addnewproject.html"));
}

// Under the Spanish table the pages come from its folder, the page shown turns with the
// language, and a page the folder lacks is shown in English.
TEST_F(ContextHelpTest, TheSpanishTableShowsTheSpanishPages) {
  Open();
  form->Command("actRankingOpen")->trigger();
  PressF1(form.get());
  EXPECT_EQ(Shown(), dir.Path("data/help/ranking.html"));
  form->Command("actSpanish")->trigger();
  EXPECT_EQ(Shown(), dir.Path("data/help/es/ranking.html"));
  form->HelpForm()->close();
  form->Command("actReportsOpen")->trigger();
  PressF1(form.get());
  EXPECT_EQ(Shown(), dir.Path("data/help/es/reportoptions.html"));
  form->HelpForm()->close();

  std::filesystem::remove(dir.Path("data/help/es/reportoptions.html"));
  PressF1(form.get());
  EXPECT_EQ(Shown(), dir.Path("data/help/reportoptions.html"));
}

}  // namespace
}  // namespace qs::test
