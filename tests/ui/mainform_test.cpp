// The desktop windows driven as a user drives them: the wizard, typing into the editor, the
// delete commands, the tab rules, the tray and the closing rules, the language table.
#include "ui/mainform.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QKeySequence>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolBox>
#include <QToolButton>

#include "platform/regional.h"
#include "store/settings.h"
#include "ui/desktopfixture.h"
#include "ui/helpform.h"
#include "ui/ledcounter.h"
#include "ui/optionsform.h"
#include "ui/projectspage.h"
#include "ui/reportspage.h"
#include "ui/submitpage.h"
#include "ui/tabstrip.h"
#include "ui/wizardforms.h"

namespace qs::test {
namespace {

class MainFormTest : public DesktopTest {
 protected:
  // One domain with the projects /a.htm, /b.htm and /c.htm.
  void WriteSite() {
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.com\r\n");
    dir.Write("data/domains/site.com.zro",
              "[Session]\r\nCount=3\r\n[List]\r\n/a.htm\r\n/b.htm\r\n/c.htm\r\n");
    for (const char* name : {"a", "b", "c"})
      dir.Write(std::string("data/domains/projects/site.com/_") + name + ".htm.zro",
                std::string("[_") + name + ".htm]\r\nurl=http://site.com/" + name +
                    ".htm\r\ntitle=" + name + "\r\n");
  }
  QStringList ProjectNames() {
    QStringList names;
    for (int i = 0; i < form->ProjectList()->count(); ++i)
      names << form->ProjectList()->item(i)->text();
    return names;
  }
  void Trigger(const char* command) {
    QAction* action = form->Command(command);
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
  }
};

// Answers OK, and notes for each message whether the splash window was showing at the time.
class SplashWatcher : public IDialogs {
 public:
  int Show(const std::string& text, TMsgDlgType, int, TMsgDlgButtons) override {
    bool splashShowing = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("splash") && w->isVisible()) splashShowing = true;
    shown.emplace_back(text, splashShowing);
    return mrOk;
  }
  std::vector<std::pair<std::string, bool>> shown;
};

TEST_F(MainFormTest, AMessageOfTheStartUpIsNotHiddenBehindTheSplash) {
  std::filesystem::remove(dir.Path("data/datam.czc"));
  SplashWatcher watcher;
  TFormOptions options;
  options.dialogs = &watcher;
  options.internet = &internet;
  options.systemTray = [] { return true; };
  options.splash = true;
  TForm1 window(dir.AppFolder(), options);
  ASSERT_FALSE(watcher.shown.empty());
  EXPECT_EQ(watcher.shown[0].first, "Cannot open file " + dir.Path("data/datam.czc"));
  for (const auto& [text, splashShowing] : watcher.shown) EXPECT_FALSE(splashShowing) << text;
}

TEST_F(MainFormTest, NewDomainWizardValidatesInOrderThenWritesTheProjectFile) {
  Open();
  Trigger("actNewDomain");
  TNewDomain& wizard = *form->NewDomainForm();
  ASSERT_TRUE(wizard.isVisible());
  // Each row fills one more required field; Next shows the first rule still failing.
  const struct {
    const char* field;
    const char* value;
    const char* message;
  } steps[] = {
      {nullptr, nullptr, "nourl"},          {"urllist", "http://www.example.com/", "nocategory"},
      {"catagory", "Computers", "nofname"}, {"name", "Ada", "nolname"},
      {"LastN", "Lovelace", "noemail"},     {"email", "ada@example.com", "noaltemail"},
  };
  for (const auto& step : steps) {
    if (step.field && std::string(step.field) == "catagory")
      wizard.Category()->setEditText(QString::fromLatin1(step.value));
    else if (step.field)
      QTest::keyClicks(wizard.Field(step.field), QString::fromLatin1(step.value));
    answers.Answer(mrOk);
    const size_t before = answers.Calls().size();
    wizard.findChild<QPushButton*>(QStringLiteral("Next"))->click();
    ASSERT_EQ(answers.Calls().size(), before + 1) << step.message;
    EXPECT_EQ(answers.Calls().back().text, Text(step.message));
    EXPECT_EQ(answers.Calls().back().type, TMsgDlgType::Error);
    EXPECT_EQ(wizard.CurrentStep(), 1);
  }
  QTest::keyClicks(wizard.Field("alt_email"), QStringLiteral("alt@example.com"));
  wizard.findChild<QPushButton*>(QStringLiteral("Next"))->click();
  ASSERT_EQ(wizard.CurrentStep(), 2);
  wizard.findChild<QPushButton*>(QStringLiteral("Add"))->click();

  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(form->CurrentPage(), TPage::Projects);  // opened from the About page
  ASSERT_EQ(form->DomainList()->count(), 1);
  EXPECT_EQ(form->DomainList()->item(0)->text(), QStringLiteral("example.com"));
  EXPECT_EQ(ProjectNames(), QStringList{QStringLiteral("Index")});
  const std::string project = dir.Read("data/domains/projects/example.com/Index.zro");
  for (const char* line :
       {"[Index]", "url=http://www.example.com/", "catagory=Computers", "name=Ada", "last=Lovelace",
        "email=ada@example.com", "alt_email=alt@example.com", "title=", "submitcustom=0",
        "submitengines=-1", "submitffa=-1", "submitnetworks=-1", "genreport=-1"})
    EXPECT_NE(project.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n"
                                                                           << project;
  // The editor shows the new project.
  EXPECT_EQ(form->ProjectsPage()->TextField("url")->text(),
            QStringLiteral("http://www.example.com/"));
}

// Both wizards show the password as dots until Show is pressed, as the editor does; the
// IndexNow bar stays under the password.
TEST_F(MainFormTest, TheWizardsMaskThePasswordUntilShown) {
  WriteSite();
  Open();
  for (TWizardForm* wizard : {static_cast<TWizardForm*>(form->NewDomainForm()),
                              static_cast<TWizardForm*>(form->NewProjectForm())}) {
    SCOPED_TRACE(wizard->objectName().toStdString());
    QLineEdit* password = wizard->Field("password");
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    auto* show = wizard->findChild<QToolButton*>(QStringLiteral("showpassword"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text().toStdString(), Text("showpassword"));
    show->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    show->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  }
}

TEST_F(MainFormTest, TypingATitleWritesTheFileAtEveryKeyAndColoursTheCounter) {
  WriteSite();
  Open();
  form->ChooseTab(TPage::Projects);
  QLineEdit* title = form->ProjectsPage()->TextField("title");
  ASSERT_EQ(title->text(), QStringLiteral("a"));
  title->selectAll();
  QTest::keyClick(title, Qt::Key_Delete);
  const char* file = "data/domains/projects/site.com/_a.htm.zro";
  std::vector<std::pair<long long, long long>> identities{dir.Identity(file)};
  for (char c : std::string("abc")) {
    QTest::keyClick(title, c);
    identities.push_back(dir.Identity(file));
    EXPECT_NE(identities.back(), identities[identities.size() - 2]) << "not written at " << c;
  }
  EXPECT_NE(dir.Read(file).find("title=abc\r\n"), std::string::npos) << dir.Read(file);
  TLedCounter* counter = form->ProjectsPage()->TitleCounter();
  EXPECT_EQ(counter->intValue(), 3);
  EXPECT_TRUE(counter->Green());

  QTest::keyClicks(title, QString(57, 'x'));  // 60 characters: still green
  EXPECT_TRUE(counter->Green());
  QTest::keyClick(title, 'y');
  EXPECT_EQ(counter->intValue(), 61);
  EXPECT_FALSE(counter->Green());
  EXPECT_EQ(counter->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
}

// The command line changes the project shown while the window is elsewhere: the editor shows
// the file's values when the window comes back to the front and when the Projects page is
// shown again. A schedule field typed into and not yet left keeps what is typed.
TEST_F(MainFormTest, TheEditorShowsWhatAnotherProcessStoredWhenTheUserLooksAgain) {
  WriteSite();
  Open();
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->ChooseTab(TPage::Projects);
  TProjectsPage* page = form->ProjectsPage();
  QLineEdit* title = page->TextField("title");
  auto* days = page->findChild<QLineEdit*>(QStringLiteral("daysbetween"));
  auto* scheduled = page->findChild<QCheckBox*>(QStringLiteral("scheduled"));
  ASSERT_NE(days, nullptr);
  ASSERT_NE(scheduled, nullptr);
  ASSERT_EQ(title->text(), QStringLiteral("a"));
  const char* file = "data/domains/projects/site.com/_a.htm.zro";
  auto store = [&](const std::string& text, const char* between) {
    dir.Write(file, "[_a.htm]\r\nurl=http://site.com/a.htm\r\ntitle=" + text +
                        "\r\nscheduled=-1\r\ndaysbetween=" + between + "\r\n");
  };

  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  store("from the command line", "7");
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_EQ(title->text(), QStringLiteral("from the command line"));
  EXPECT_EQ(days->text(), QStringLiteral("7"));
  EXPECT_TRUE(scheduled->isChecked());
  EXPECT_EQ(page->TitleCounter()->intValue(), 21);

  form->ChooseTab(TPage::Submit);
  store("changed again", "9");
  form->ChooseTab(TPage::Projects);
  EXPECT_EQ(title->text(), QStringLiteral("changed again"));
  EXPECT_EQ(days->text(), QStringLiteral("9"));

  days->setFocus();
  days->selectAll();
  QTest::keyClicks(days, QStringLiteral("12"));
  store("third", "30");
  page->ShowStoredChanges();
  EXPECT_EQ(title->text(), QStringLiteral("third"));
  EXPECT_EQ(days->text(), QStringLiteral("12"));
  title->setFocus();  // leaving the field stores what it holds
  EXPECT_NE(dir.Read(file).find("daysbetween=12\r\n"), std::string::npos) << dir.Read(file);
}

// The command line schedules projects while the scheduler runs in the window: the Submit
// page's list and count show the schedule file when the window comes back to the front and
// when the page is shown again.
TEST_F(MainFormTest, TheScheduledListShowsWhatAnotherProcessStoredWhenTheUserLooksAgain) {
  WriteSite();
  const QDate tomorrow = QDate::currentDate().addDays(1);  // none is due while the test runs
  auto store = [&](std::initializer_list<const char*> projects) {
    std::string text = "[scheduled]\r\n";
    for (const char* project : projects)
      text += std::string("site.com|") + project + "=" + regional::FormatDate(tomorrow) + "|" +
              regional::FormatDate(tomorrow.addDays(30)) + "|" + regional::FormatTime(QTime(9, 0)) +
              "|7\r\n";
    dir.Write("data/schedule.sch", text);
  };
  store({"/a.htm"});
  Open();
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  Trigger("actScheduledOpen");
  Trigger("actSchedulerStart");
  TSubmitPage* page = form->SubmitPage();
  ASSERT_EQ(page->ScheduledCounter()->intValue(), 1);

  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  store({"/a.htm", "/b.htm"});
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_EQ(page->ScheduledCounter()->intValue(), 2);
  EXPECT_EQ(page->ScheduledView()->model()->rowCount(), 2);

  form->ChooseTab(TPage::Projects);
  store({"/a.htm", "/b.htm", "/c.htm"});
  form->ChooseTab(TPage::Submit);
  EXPECT_EQ(page->ScheduledCounter()->intValue(), 3);
  EXPECT_EQ(page->ScheduledView()->model()->rowCount(), 3);
  Trigger("actSchedulerStop");
}

// A paste longer than the field's stored line keeps what fits and says so under the field;
// the counter shows the limit; an emptied URL is marked with its reason.
TEST_F(MainFormTest, ATooLongPasteKeepsWhatFitsAndAnEmptiedUrlIsMarked) {
  WriteSite();
  Open();
  form->ChooseTab(TPage::Projects);
  TProjectsPage* page = form->ProjectsPage();
  EXPECT_EQ(page->FieldLimit("title")->text(), QStringLiteral("max. 249"));
  EXPECT_EQ(page->FieldLimit("key1")->text(), QStringLiteral("max. 250"));
  const char* file = "data/domains/projects/site.com/_a.htm.zro";
  const struct {
    const char* key;
    int limit;
  } cases[] = {{"title", 249}, {"key1", 250}, {"name", 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    QLineEdit* edit = page->TextField(c.key);
    EXPECT_TRUE(page->FieldStatus(c.key)->isHidden());
    QApplication::clipboard()->setText(QString(300, 'p'));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString(c.limit, 'p'));
    EXPECT_NE(
        dir.Read(file).find(std::string(c.key) + "=" + std::string(size_t(c.limit), 'p') + "\r\n"),
        std::string::npos);
    EXPECT_FALSE(page->FieldStatus(c.key)->isHidden());
    EXPECT_EQ(page->FieldStatus(c.key)->text(),
              QString::fromStdString(Text("fieldcut") + " " + std::to_string(c.limit)));
    QTest::keyClick(edit, Qt::Key_Backspace);  // fits again: the note goes
    EXPECT_TRUE(page->FieldStatus(c.key)->isHidden());
  }

  QLineEdit* url = page->TextField("url");
  EXPECT_TRUE(page->FieldStatus("url")->isHidden());
  url->selectAll();
  QTest::keyClick(url, Qt::Key_Delete);
  EXPECT_FALSE(page->FieldStatus("url")->isHidden());
  EXPECT_EQ(page->FieldStatus("url")->text(), QString::fromStdString(Text("urlempty")));
  EXPECT_FALSE(url->styleSheet().isEmpty());
  QTest::keyClicks(url, QStringLiteral("http://site.com/a.htm"));
  EXPECT_TRUE(page->FieldStatus("url")->isHidden());
  EXPECT_TRUE(url->styleSheet().isEmpty());
}

TEST_F(MainFormTest, TheWizardKeepsWhatFitsOfAPasteAndGivesABareHostHttp) {
  Open();
  Trigger("actNewDomain");
  TNewDomain& wizard = *form->NewDomainForm();
  QApplication::clipboard()->setText(QString(300, 'c'));
  QTest::keyClick(wizard.Field("company"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(wizard.Field("company")->text(), QString(247, 'c'));
  EXPECT_FALSE(wizard.FieldStatus()->isHidden());
  EXPECT_TRUE(wizard.FieldStatus()->text().endsWith(QStringLiteral(" 247")));

  QTest::keyClicks(wizard.Field("urllist"), QStringLiteral("www.example.com"));
  wizard.Category()->setEditText(QStringLiteral("Computers"));
  QTest::keyClicks(wizard.Field("name"), QStringLiteral("Ada"));
  QTest::keyClicks(wizard.Field("LastN"), QStringLiteral("Lovelace"));
  QTest::keyClicks(wizard.Field("email"), QStringLiteral("ada@example.com"));
  QTest::keyClicks(wizard.Field("alt_email"), QStringLiteral("alt@example.com"));
  ASSERT_TRUE(wizard.GoToStep2());
  EXPECT_EQ(wizard.Field("urllist")->text(), QStringLiteral("http://www.example.com"));
}

// Each step of a wizard has its own height: no empty band above Step 2's choices, and the
// wrapped line at the top of Step 1 has room for all its lines. Each step brought to the
// front has the keyboard's focus on its first control.
TEST_F(MainFormTest, TheWizardsStepsTakeTheirOwnHeight) {
  WriteSite();
  Open();
  for (TWizardForm* wizard : {static_cast<TWizardForm*>(form->NewDomainForm()),
                              static_cast<TWizardForm*>(form->NewProjectForm())}) {
    SCOPED_TRACE(wizard->objectName().toStdString());
    wizard->Open();
    QApplication::processEvents();
    auto* intro = wizard->findChild<QLabel*>(QStringLiteral("steptext1"));
    ASSERT_NE(intro, nullptr);
    ASSERT_FALSE(intro->text().isEmpty());
    EXPECT_GE(intro->height(), intro->heightForWidth(intro->width()));
    const int step1 = wizard->height();

    const bool domain = wizard == form->NewDomainForm();
    wizard->Category()->setEditText(QStringLiteral("Computers"));
    for (auto [field, value] :
         {std::pair{"urllist", domain ? "http://other.com/" : "http://site.com/new.htm"},
          {"name", "Ada"},
          {"LastN", "Lovelace"},
          {"email", "ada@example.com"},
          {"alt_email", "alt@example.com"}}) {
      wizard->Field(field)->clear();
      QTest::keyClicks(wizard->Field(field), QString::fromLatin1(value));
    }
    ASSERT_TRUE(wizard->GoToStep2());
    QApplication::processEvents();
    // Each step takes the keyboard at its first control.
    EXPECT_EQ(wizard->focusWidget(), static_cast<QWidget*>(wizard->Choice(TAddChoice::JustAdd)));
    const int step2 = wizard->height();
    EXPECT_LT(step2, step1);
    auto* text = wizard->findChild<QLabel*>(QStringLiteral("steptext2"));
    auto* first = wizard->findChild<QWidget*>(QStringLiteral("justadd"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(first, nullptr);
    const int gap =
        first->mapTo(wizard, QPoint(0, 0)).y() - text->mapTo(wizard, QPoint(0, text->height())).y();
    EXPECT_LT(gap, first->height()) << "empty band of " << gap << " pixels";

    wizard->findChild<QPushButton*>(QStringLiteral("Back"))->click();
    EXPECT_EQ(wizard->CurrentStep(), 1);
    EXPECT_EQ(wizard->focusWidget(), static_cast<QWidget*>(wizard->Field("urllist")));
    EXPECT_GT(wizard->height(), step2);  // every field of Step 1 again
    EXPECT_GE(intro->height(), intro->heightForWidth(intro->width()));
    wizard->close();
  }
}

// On a screen lower than Step 1 (600 pixels high, or lower where the test's fonts make the
// step shorter) each step of both wizards stays on the screen, in English and in Spanish: its
// fields scroll and its buttons are inside the window.
TEST_F(MainFormTest, TheWizardsStepsKeepTheirButtonsOnALowScreen) {
  WriteSite();
  Open();
  for (const char* language : {"actEnglish", "actSpanish"}) {
    form->Command(language)->trigger();
    for (TWizardForm* wizard : {static_cast<TWizardForm*>(form->NewDomainForm()),
                                static_cast<TWizardForm*>(form->NewProjectForm())}) {
      SCOPED_TRACE(language + (" " + wizard->objectName().toStdString()));
      wizard->screenRoom = nullptr;
      wizard->Open();
      QApplication::processEvents();
      const QRect room(0, 0, 1024, std::min(600, wizard->height() * 3 / 4));
      wizard->close();
      wizard->screenRoom = [room] { return room; };
      wizard->Open();
      QApplication::processEvents();
      auto buttonsInside = [&](int step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(wizard->CurrentStep(), step);
        EXPECT_LE(wizard->frameGeometry().height(), room.height());
        int shown = 0;
        for (QPushButton* button : wizard->findChildren<QPushButton*>()) {
          // The IndexNow bar's buttons scroll with the fields; the step's own stay in view.
          bool scrolled = false;
          for (QWidget* w = button; w != wizard; w = w->parentWidget())
            scrolled = scrolled || qobject_cast<QScrollArea*>(w);
          if (scrolled || !button->isVisibleTo(wizard)) continue;
          ++shown;
          const QRect place(button->mapTo(wizard, QPoint(0, 0)), button->size());
          EXPECT_TRUE(wizard->rect().contains(place)) << button->text().toStdString();
          EXPECT_FALSE(button->visibleRegion().isEmpty()) << button->text().toStdString();
        }
        EXPECT_GE(shown, 2);
      };
      buttonsInside(1);
      wizard->Category()->setEditText(QStringLiteral("Computers"));
      const bool domain = wizard == form->NewDomainForm();
      for (auto [field, value] :
           {std::pair{"urllist", domain ? "http://other.com/" : "http://site.com/new.htm"},
            {"name", "Ada"},
            {"LastN", "Lovelace"},
            {"email", "ada@example.com"},
            {"alt_email", "alt@example.com"}}) {
        wizard->Field(field)->setText(QString::fromLatin1(value));
      }
      ASSERT_TRUE(wizard->GoToStep2());
      QApplication::processEvents();
      buttonsInside(2);
      wizard->close();
    }
  }
}

// Alt and a letter opens the menu it marks: no button or label on the Projects, Submit and
// Reports pages marks the same letter (a shared letter takes two presses, the first moving
// the focus to a control that may be out of sight), and no two controls side by side mark
// one letter, in English and in Spanish.
TEST_F(MainFormTest, NoControlOnThePagesTakesAMenusLetter) {
  WriteSite();
  Open();
  auto letter = [](const QString& text) {
    return QKeySequence::mnemonic(text).toString().toLower();
  };
  for (const char* language : {"actEnglish", "actSpanish"}) {
    form->Command(language)->trigger();
    std::map<QString, QString> menus;
    for (QAction* menu : form->menuBar()->actions())
      if (const QString key = letter(menu->text()); !key.isEmpty()) menus[key] = menu->text();
    ASSERT_FALSE(menus.empty());
    for (QWidget* page :
         {static_cast<QWidget*>(form->ProjectsPage()), static_cast<QWidget*>(form->SubmitPage()),
          static_cast<QWidget*>(form->ReportsPage())}) {
      std::vector<std::pair<QWidget*, QString>> texts;  // each with the widget it sits in
      for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        texts.emplace_back(button->parentWidget(), button->text());
      for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy()) texts.emplace_back(label->parentWidget(), label->text());
      std::map<std::pair<QWidget*, QString>, QString> beside;
      for (const auto& [parent, text] : texts) {
        const QString key = letter(text);
        if (key.isEmpty()) continue;
        EXPECT_FALSE(menus.count(key)) << language << ": " << text.toStdString()
                                       << " takes the letter of " << menus[key].toStdString();
        const auto [other, added] = beside.emplace(std::pair{parent, key}, text);
        EXPECT_TRUE(added) << language << ": " << text.toStdString() << " and "
                           << other->second.toStdString() << " mark one letter";
      }
    }
  }
}

// A panel opened from the menu has the keyboard at its first control, also when the control
// that had it was on the panel closed.
TEST_F(MainFormTest, APanelOpenedFromTheMenuHasTheKeyboard) {
  WriteSite();
  Open();
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->ChooseTab(TPage::Projects);
  form->ProjectsPage()->TextField("password")->setFocus();
  const struct {
    const char* command;
    const char* first;  // object name of the control that takes the keyboard
    const char* panel;  // the panel it is on, where another panel has a control of that name
  } cases[] = {
      {"actSchedule", "scheduled", nullptr},
      {"actInformation", "edit_url", nullptr},
      {"actOptions", "submitengines", nullptr},
      {"actAutoSubmit", "AddChecked", nullptr},
      {"actIndexNowOpen", "IndexNowCheck", nullptr},
      {"actRankingOpen", "RankUrl", nullptr},
      {"actMetaCreator", "TagList", nullptr},
      {"actMetaEditor", "LoadFile", nullptr},
      {"actPageOptions", "BorderSize", nullptr},
      {"actContentEditor", "HeaderBlock", nullptr},
      {"actPreviewSave", "PreviewAgain", nullptr},
      {"actMainDatabase", "TypeView", "MainDatabase"},
      {"actCustomDatabase", "TypeView", "CustomDatabase"},
      {"actDatabaseUpdates", "Update", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Trigger(c.command);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName().toStdString(), c.first);
    if (c.panel) {
      auto* panel = form->findChild<QWidget*>(QString::fromLatin1(c.panel));
      ASSERT_NE(panel, nullptr);
      EXPECT_TRUE(panel->isAncestorOf(focus));
    }
  }

  // The IndexNow panel's entry is captioned from the table in both languages.
  for (const char* language : {"actSpanish", "actEnglish"}) {
    SCOPED_TRACE(language);
    Trigger(language);
    EXPECT_EQ(form->Command("actIndexNowOpen")->text().remove(QLatin1Char('&')).toStdString(),
              Text("indexnowmenu"));
  }
}

// Tab leaves every list and grid of the Projects, Submit and Reports pages for the next
// control (the arrows move within it), also from a grid with rows and cells.
TEST_F(MainFormTest, TabLeavesEveryListOnThePages) {
  WriteSite();
  dir.Write("data/domains/projects/site.com/_a.htm.hst",
            "Submit Date,Scheduled,Status,Generated Report,\r\n14 Dec 2026,No,Completed,"
            "<a href=\"data/r.htm\">View Report</a>,\r\n");
  Open();
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const std::vector<std::function<QWidget*()>> shown = {
      [&] {
        form->ChooseTab(TPage::Projects);
        form->ProjectsPage()->OpenPanel(TProjectPanel::History);
        return static_cast<QWidget*>(form->ProjectsPage());
      },
      [&] {
        form->ChooseTab(TPage::Submit);
        form->SubmitPage()->OpenPanel(TSubmitPanel::Auto);
        return static_cast<QWidget*>(form->SubmitPage());
      },
      [&] {
        form->SubmitPage()->OpenPanel(TSubmitPanel::Manual);
        return static_cast<QWidget*>(form->SubmitPage());
      },
      [&] {
        form->SubmitPage()->OpenPanel(TSubmitPanel::Scheduled);
        return static_cast<QWidget*>(form->SubmitPage());
      },
      [&] {
        form->SubmitPage()->OpenPanel(TSubmitPanel::IndexNow);
        return static_cast<QWidget*>(form->SubmitPage());
      },
      [&] {
        form->ChooseTab(TPage::Reports);
        return static_cast<QWidget*>(form->ReportsPage());
      },
  };
  int withRows = 0;
  for (const auto& show : shown) {
    QWidget* page = show();
    QApplication::processEvents();
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
      if (!view->isVisible() || !(view->focusPolicy() & Qt::TabFocus)) continue;
      SCOPED_TRACE(view->objectName().toStdString());
      if (view->model() && view->model()->rowCount() > 0) {
        ++withRows;
        view->setCurrentIndex(view->model()->index(0, 0));
      }
      view->setFocus();
      ASSERT_TRUE(view->hasFocus());
      QTest::keyClick(view, Qt::Key_Tab);
      EXPECT_FALSE(view->hasFocus());
    }
  }
  EXPECT_GE(withRows, 2);  // the history grid and the manual engines at least
}

// Escape closes an open menu and leaves no title highlighted; Right still goes on to the next
// menu, open.
TEST_F(MainFormTest, EscapeLeavesTheMenuBarAsItWas) {
  WriteSite();
  Open();
  form->show();
  QMenuBar* bar = form->menuBar();
  auto* projects = form->findChild<QMenu*>(QStringLiteral("MenuProjects"));
  auto* submit = form->findChild<QMenu*>(QStringLiteral("MenuSubmit"));
  ASSERT_NE(projects, nullptr);
  ASSERT_NE(submit, nullptr);

  bar->setActiveAction(projects->menuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return projects->isVisible(); }));
  QTest::keyClick(projects, Qt::Key_Right);
  ASSERT_TRUE(QTest::qWaitFor([&] { return submit->isVisible(); }));
  QApplication::processEvents();
  EXPECT_TRUE(submit->isVisible());
  EXPECT_EQ(bar->activeAction(), submit->menuAction());

  QTest::keyClick(submit, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !submit->isVisible(); }));
  QApplication::processEvents();
  EXPECT_EQ(bar->activeAction(), nullptr);
}

TEST_F(MainFormTest, DeleteSelectedProjectSelectsTheOneBeforeTheLast) {
  WriteSite();
  Open();
  form->ProjectList()->setCurrentRow(2);  // /c.htm, the last
  ASSERT_EQ(form->ProjectsPage()->TextField("title")->text(), QStringLiteral("c"));
  Trigger("actDeleteSelectedProject");
  EXPECT_EQ(ProjectNames(), (QStringList{QStringLiteral("/a.htm"), QStringLiteral("/b.htm")}));
  EXPECT_EQ(form->ProjectList()->currentRow(), 1);
  EXPECT_EQ(form->ProjectsPage()->TextField("title")->text(), QStringLiteral("b"));
  EXPECT_FALSE(dir.Exists("data/domains/projects/site.com/_c.htm.zro"));
  EXPECT_TRUE(dir.Exists("data/domains/projects/site.com/_b.htm.zro"));
  EXPECT_EQ(dir.Read("data/domains/site.com.zro").find("/c.htm"), std::string::npos);
  EXPECT_TRUE(answers.Calls().empty());
}

TEST_F(MainFormTest, DeleteAllAnsweredNoOrClosedDeletesNothing) {
  WriteSite();
  Open();
  for (int answer : {mrNo, mrClosed}) {
    answers.Answer(answer);
    Trigger("actDeleteAllProjects");
    EXPECT_EQ(answers.Calls().back().text, Text("deleteallpro"));
    EXPECT_EQ(answers.Calls().back().type, TMsgDlgType::Confirmation);
    EXPECT_EQ(ProjectNames().size(), 3);
    for (const char* name : {"_a", "_b", "_c"})
      EXPECT_TRUE(dir.Exists(std::string("data/domains/projects/site.com/") + name + ".htm.zro"));
  }
  answers.Answer(mrYes);
  Trigger("actDeleteAllProjects");
  EXPECT_TRUE(ProjectNames().isEmpty());
  EXPECT_FALSE(dir.Exists("data/domains/projects/site.com/_a.htm.zro"));
}

TEST_F(MainFormTest, ProjectsTabWithoutADomainAsksToCreateOne) {
  Open();
  ASSERT_EQ(form->CurrentPage(), TPage::About);
  EXPECT_FALSE(form->LeftPanelVisible());
  answers.Answer(mrNo);
  QTest::mouseClick(form->Tabs()->Tab(0), Qt::LeftButton);
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Calls()[0].text, Text("175"));
  EXPECT_EQ(answers.Calls()[0].buttons, TMsgDlgButtons(mbYes | mbNo));
  EXPECT_EQ(form->CurrentPage(), TPage::Projects);  // the empty Projects page
  EXPECT_TRUE(form->LeftPanelVisible());
  EXPECT_TRUE(form->Tabs()->Tab(0)->Selected());
  EXPECT_FALSE(form->NewDomainForm()->isVisible());

  answers.Answer(mrYes);
  form->ChooseTab(TPage::Projects);
  EXPECT_TRUE(form->NewDomainForm()->isVisible());
}

TEST_F(MainFormTest, MenuCommandsOpenTheirPageAndPanel) {
  WriteSite();
  Open();
  const struct {
    const char* command;
    TPage page;
    int panel;  // -1: the page has no panels
  } cases[] = {
      {"actSchedule", TPage::Projects, 2},    {"actHistory", TPage::Projects, 3},
      {"actInformation", TPage::Projects, 0}, {"actScheduledOpen", TPage::Submit, 2},
      {"actManualEngines", TPage::Submit, 1}, {"actRankingOpen", TPage::Ranking, -1},
      {"actMetaEditor", TPage::MetaTags, 1},  {"actPreviewSave", TPage::Doorways, 1},
      {"actReportsOpen", TPage::Reports, -1}, {"actCustomDatabase", TPage::Database, 1},
      {"actIndexNowOpen", TPage::Submit, 3},  {"actAbout", TPage::About, -1},
  };
  for (const auto& c : cases) {
    Trigger(c.command);
    EXPECT_EQ(form->CurrentPage(), c.page) << c.command;
    EXPECT_EQ(form->LeftPanelVisible(), c.page != TPage::About) << c.command;
    if (c.page == TPage::Projects) {
      EXPECT_EQ(int(form->ProjectsPage()->OpenedPanel()), c.panel) << c.command;
    } else if (c.panel >= 0) {
      EXPECT_EQ(form->centralWidget()
                    ->findChild<QStackedWidget*>()
                    ->currentWidget()
                    ->findChild<QToolBox*>()
                    ->currentIndex(),
                c.panel)
          << c.command;
    }
  }
  EXPECT_TRUE(answers.Calls().empty());

  Trigger("actHelpFiles");
  EXPECT_TRUE(form->HelpForm()->isVisible());
  EXPECT_EQ(form->HelpForm()->CurrentFile(), QStringLiteral("dompro.html"));
  Trigger("actDialup");
  EXPECT_TRUE(form->OptionsForm()->isVisible());
}

TEST_F(MainFormTest, WaitingSoftwareIsHandedToTheRestartProgramAndTheWindowCloses) {
  dir.Write("software.cab", "MSCF");
  // A stand-in restart program that notes how it was started.
  dir.Write("programs/quorvex-restart", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/started\"\n");
  ASSERT_EQ(::chmod(dir.Path("programs/quorvex-restart").c_str(), 0755), 0);
  Open();
  form->restartProgramFolder = dir.Path("programs");
  QSignalSpy closed(form.get(), &TForm1::closed);
  form->show();
  QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(dir.Exists("programs/started"), 5000);
  EXPECT_EQ(dir.Read("programs/started"),
            "--wait " + std::to_string(QCoreApplication::applicationPid()) + "\n");
  EXPECT_TRUE(answers.Calls().empty());
}

TEST_F(MainFormTest, ClosingWithoutTheTrayEndsTheProgram) {
  Open();
  QSignalSpy closed(form.get(), &TForm1::closed);
  form->show();
  form->close();
  EXPECT_EQ(closed.count(), 1);
}

TEST_F(MainFormTest, ClosingWhileTheSchedulerRunsKeepsTheWindowReachable) {
  for (bool tray : {true, false}) {
    SCOPED_TRACE(tray ? "with a system tray" : "without a system tray");
    systemTray = tray;
    Open();
    QSignalSpy closed(form.get(), &TForm1::closed);
    form->show();
    Trigger("actSchedulerStart");
    form->close();
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(form->Tray()->isVisible());
    // With a tray the window waits behind the icon; without one it stays in the task bar.
    EXPECT_EQ(form->isVisible(), !tray);
    EXPECT_TRUE(form->isMinimized());
    form->RestoreFromTray();  // the tray's Open, or a second start of the program
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isMinimized());
    // Logging off ends the program with the scheduler on.
    form->SessionEnding();
    form->close();
    EXPECT_EQ(closed.count(), 1);
    Trigger("actSchedulerStop");
    form.reset();
  }
}

TEST_F(MainFormTest, TheSchedulersRestartWithoutATrayLeavesTheWindowMinimised) {
  dir.Write("dfd.ini", "[Application]\r\nupdate=1\r\nschedule=1\r\n");
  systemTray = false;
  Open();
  form->show();
  EXPECT_TRUE(form->Scheduler().Running());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->isMinimized());
  Trigger("actSchedulerStop");
}

TEST_F(MainFormTest, TheEditorHidesThePasswordAndTakesNoTypingWithoutAProject) {
  WriteSite();
  Open();
  TProjectsPage& page = *form->ProjectsPage();
  QLineEdit* password = page.TextField("password");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(page.ShowPasswordButton()->text().toStdString(), Text("showpassword"));
  page.ShowPasswordButton()->click();
  EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
  page.ShowPasswordButton()->click();
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(page.TextField("title")->isEnabled());

  // A domain without projects: nothing to edit, so nothing can be typed and lost.
  dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nempty.com\r\n");
  dir.Write("data/domains/empty.com.zro", "[Session]\r\nCount=0\r\n[List]\r\n");
  form.reset();
  Open();
  EXPECT_FALSE(form->Editor().ProjectLoaded());
  EXPECT_FALSE(form->ProjectsPage()->TextField("title")->isEnabled());
  EXPECT_FALSE(form->ProjectsPage()->ShowPasswordButton()->isEnabled());
}

// A folder written under en_GB, opened under en_US (the tests' locale): the project opens
// with its dates and time, nothing is reported, and the folder now remembers en_US too.
TEST_F(MainFormTest, AProjectWrittenUnderAnotherLocaleOpensWithItsDates) {
  WriteSite();
  dir.Write("data/domains/projects/site.com/_b.htm.zro",
            "[_b.htm]\r\nurl=http://site.com/b.htm\r\ntitle=b\r\nstartdate=20/12/2026\r\n"
            "enddate=01/02/2027\r\nbesttime=14:05:09\r\n");
  dir.Write("dfd.ini",
            dir.Read("dfd.ini") + "dateformats=en_GB dd/MM/yyyy\r\ntimeformats=en_GB HH:mm:ss\r\n");
  Open();
  form->ChooseTab(TPage::Projects);
  form->ProjectList()->setCurrentRow(1);
  EXPECT_EQ(form->ProjectsPage()->TextField("title")->text(), QStringLiteral("b"));
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  TProjectsPage& page = *form->ProjectsPage();
  EXPECT_EQ(page.findChild<QDateEdit*>(QStringLiteral("startdate"))->date(), QDate(2026, 12, 20));
  EXPECT_EQ(page.findChild<QDateEdit*>(QStringLiteral("enddate"))->date(), QDate(2027, 2, 1));
  EXPECT_EQ(page.findChild<QTimeEdit*>(QStringLiteral("besttime"))->time(), QTime(14, 5, 9));
  EXPECT_NE(dir.Read("dfd.ini").find("dateformats=en_US M/d/yyyy|en_GB dd/MM/yyyy\r\n"),
            std::string::npos)
      << dir.Read("dfd.ini");
}

TEST_F(MainFormTest, ADateIsTypedWholeAndTakenWhenTheFieldIsLeft) {
  WriteSite();
  Open();
  form->ChooseTab(TPage::Projects);
  auto* start = form->ProjectsPage()->findChild<QDateEdit*>(QStringLiteral("startdate"));
  ASSERT_NE(start, nullptr);
  const QDate today = QDate::currentDate();
  const struct {
    QDate typed, stored;
  } cases[] = {{today.addDays(20), today.addDays(20)},
               {today.addMonths(5), today.addMonths(5)},
               {today.addYears(-3), today}};  // before the earliest: the earliest
  for (const auto& c : cases) {
    start->setFocus();
    start->setCurrentSectionIndex(0);
    start->selectAll();
    QTest::keyClicks(start, QString::fromStdString(regional::FormatDate(c.typed)));
    EXPECT_EQ(start->date(), c.typed);       // every typed date is taken as typed
    QTest::keyClick(start, Qt::Key_Return);  // leaving the field
    EXPECT_EQ(start->date(), c.stored);
    EXPECT_NE(dir.Read("data/domains/projects/site.com/_a.htm.zro")
                  .find("startdate=" + regional::FormatDate(c.stored)),
              std::string::npos);
  }
}

TEST_F(MainFormTest, TheMenusHaveMnemonicsAndTheCommonShortcuts) {
  WriteSite();
  Open();
  QStringList bar;
  for (QAction* a : form->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{"&Projects", "&Submit", "&Ranking", "&MetaTags", "&Doorway Pages",
                              "R&eports", "D&atabase", "&Options", "&Help"}));
  EXPECT_EQ(form->Command("actHelpFiles")->shortcut(), QKeySequence(QKeySequence::HelpContents));
  EXPECT_EQ(form->Command("actNewProject")->shortcut(), QKeySequence(QKeySequence::New));
  // Ctrl+Tab walks the tabs in strip order, with their rules, and comes round.
  form->ShowPage(TPage::Reports);
  QAction* next = form->findChild<QAction*>(QStringLiteral("actNextTab"));
  ASSERT_NE(next, nullptr);
  next->trigger();
  EXPECT_EQ(form->CurrentPage(), TPage::Database);
  next->trigger();
  EXPECT_EQ(form->CurrentPage(), TPage::Projects);
  form->findChild<QAction*>(QStringLiteral("actPriorTab"))->trigger();
  EXPECT_EQ(form->CurrentPage(), TPage::Database);
  // Applied again, the table gives the same captions, not a second mark.
  form->ApplyTable();
  EXPECT_EQ(form->menuBar()->actions().front()->text(), QStringLiteral("&Projects"));
}

TEST_F(MainFormTest, ApplyTableSetsNamedCaptionsTabsAndWidthsFromTheTable) {
  // The key's letter case does not matter; of two lines with one key the first counts.
  dir.Write(
      "lang.ini",
      "lang=spanish\n[lables]\nLABEL1=Campos requeridos\nlabel1=ignored\nlabel3=T\xc3\xadtulo:\n"
      "45=Sitios\n47=Enviar\n58=Base\n175=\xc2\xbf"
      "Crear?\n");
  Open();
  auto* label1 = form->findChild<QLabel*>(QStringLiteral("label1"));
  ASSERT_NE(label1, nullptr);
  EXPECT_EQ(label1->text(), QStringLiteral("Campos requeridos"));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("label3"))->text(),
            QString::fromUtf8("T\xc3\xadtulo:"));
  EXPECT_EQ(form->Tabs()->Tab(0)->Caption(),
            QStringLiteral("<B><P align=\"right\"><A href=\"hover\">Sitios</a></P></B>"));
  // Captions that fit their tabs with room to spare: each tab has the table's width.
  const int spanish[] = {77, 57, 70, 80, 90, 70, 100};  // strip order
  for (int i = 0; i < kTabCount; ++i) EXPECT_EQ(form->Tabs()->Tab(i)->width(), spanish[i]) << i;

  // A caption longer than its width in the table widens its tab rather than being cut.
  dir.Write("spanish.txt", "lang=spanish\n51=Posicionamiento en buscadores\n");
  form->Command("actSpanish")->trigger();
  QLabel probe;
  probe.setTextFormat(Qt::RichText);
  probe.setText(form->Tabs()->Tab(2)->Caption());
  EXPECT_GT(form->Tabs()->Tab(2)->width(), 70);
  // ... and keeps a little room on both sides, so that it does not run into its neighbour.
  const int room = form->Tabs()->Tab(2)->fontMetrics().averageCharWidth() / 2;
  ASSERT_GT(room, 0);
  EXPECT_GE(form->Tabs()->Tab(2)->width(), probe.sizeHint().width() + 2 * room);

  // The English switch loads \english.txt and applies it again.
  form->Command("actEnglish")->trigger();
  EXPECT_EQ(label1->text(), QStringLiteral("Minimum Required Fields"));
  EXPECT_EQ(form->Tabs()->Tab(6)->width(), 76);
}

// The language chosen in Options applies at once, to the help window's topics too, is kept
// in \dfd.ini and is the language of the next start.
TEST_F(MainFormTest, TheLanguageChosenInOptionsIsAppliedAndKept) {
  Open();
  TOptionsForm* options = form->OptionsForm();
  options->OpenPanel(TOptionsPanel::Language);
  QComboBox* language = options->LanguageField();
  ASSERT_EQ(language->count(), 2);  // no \lang.ini in this folder
  language->setCurrentIndex(language->findData(QStringLiteral("spanish")));
  auto* panel = options->findChild<QWidget*>(QStringLiteral("LanguagePanel"));
  panel->findChild<QPushButton*>(QStringLiteral("Apply"))->click();
  EXPECT_EQ(Text("47"), "Enviar");
  EXPECT_EQ(form->Tabs()->Tab(1)->Caption().contains(QStringLiteral("Enviar")), true);
  const QList<QAction*> topics =
      form->HelpForm()->findChild<QMenu*>(QStringLiteral("HelpTopics"))->actions();
  EXPECT_EQ(topics.at(0)->text().remove(QLatin1Char('&')), QStringLiteral("Lista de dominios"));
  EXPECT_EQ(ReadSettingText(dir.AppFolder(), setting::kTableLang), "spanish");

  form.reset();
  Open();
  form->show();  // the first showing applies the chosen table
  EXPECT_EQ(Text("47"), "Enviar");
  EXPECT_EQ(form->OptionsForm()->LanguageField()->currentData().toString(),
            QStringLiteral("spanish"));
  // The window is as wide as its panels' captions.
  auto* tabs = form->OptionsForm()->findChild<QTabWidget*>();
  form->OptionsForm()->OpenPanel(TOptionsPanel::Proxy);
  EXPECT_GE(tabs->width(), tabs->tabBar()->sizeHint().width());
  form->OptionsForm()->close();
}

// Where the user left the splitter and the window comes back at the next start; both sides
// of the splitter follow the window's size.
TEST_F(MainFormTest, TheSplitterAndTheWindowPlaceSurviveARestart) {
  Open();
  form->show();
  form->resize(1600, 900);  // room beyond the pages' least width
  form->ShowPage(TPage::Projects);
  QCoreApplication::processEvents();
  auto* splitter = form->findChild<QSplitter*>(QStringLiteral("MainSplitter"));
  const int before = splitter->sizes()[0];
  const int total = before + splitter->sizes()[1];
  splitter->setSizes({before + 40, total - before - 40});
  const int left = splitter->sizes()[0];
  ASSERT_NE(left, before);
  emit splitter->splitterMoved(left, 1);
  form->ShowPage(TPage::About);  // the lists are hidden there: their width stays as it was
  form->close();                 // writes what the user changed a moment ago
  form.reset();
  Open();
  form->show();
  form->ShowPage(TPage::Projects);
  QCoreApplication::processEvents();
  splitter = form->findChild<QSplitter*>(QStringLiteral("MainSplitter"));
  EXPECT_EQ(form->size(), QSize(1600, 900));
  EXPECT_EQ(splitter->sizes()[0], left);
  form->resize(form->width() - 300, form->height());
  QCoreApplication::processEvents();
  const int narrow = splitter->sizes()[0];
  EXPECT_LT(narrow, left);
  form->resize(form->width() + 300, form->height());
  QCoreApplication::processEvents();
  EXPECT_GT(splitter->sizes()[0], narrow);
}

// The help window opens maximised until the user gives it a size, which it keeps.
TEST_F(MainFormTest, TheHelpWindowKeepsTheSizeTheUserGaveIt) {
  Open();
  THelpForm* help = form->HelpForm();
  help->ShowTopic("dompro.html");
  EXPECT_TRUE(help->isMaximized());
  help->showNormal();
  const std::string stored = ReadSettingText(dir.AppFolder(), setting::kHelpGeometry);
  help->resize(640, 480);
  // The size is written a moment after the last change.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return ReadSettingText(dir.AppFolder(), setting::kHelpGeometry) != stored; }, 10000));
  help->close();
  THelpForm again(dir.AppFolder());
  again.ShowTopic("dompro.html");
  EXPECT_FALSE(again.isMaximized());
  EXPECT_EQ(again.size(), QSize(640, 480));
}

}  // namespace
}  // namespace qs::test
