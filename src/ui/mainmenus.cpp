// The main window's menus: the menu bar with every command of the pages, the keyboard's
// tab steps, and the domain and project lists' context menus.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBox>

#include "indexnow/indexnowsettings.h"
#include "ui/databasepage.h"
#include "ui/doorwayspage.h"
#include "ui/helpform.h"
#include "ui/keyactivation.h"
#include "ui/mainform.h"
#include "ui/metatagspage.h"
#include "ui/optionsform.h"
#include "ui/projectspage.h"
#include "ui/rankingpage.h"
#include "ui/reportspage.h"
#include "ui/submitpage.h"
#include "ui/uierrors.h"
#include "ui/wizardforms.h"

namespace qs {

QMenu* TForm1::Menu(QMenu* parent, const char* key, const char* name) {
  QMenu* menu = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
  menu->setObjectName(QString::fromLatin1(name));
  keyed_.emplace_back(menu, key);
  return menu;
}

QAction* TForm1::Action(QMenu* menu, const char* key, const char* name,
                        std::function<void()> slot) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(name));
  if (key) keyed_.emplace_back(action, key);
  connect(action, &QAction::triggered, this, [slot = std::move(slot)] { slot(); });
  return action;
}

namespace {

// The keyboard goes to the first control of the panel a menu command opened, rather than
// wherever the chain led it from a control the panel before hid. A panel that holds panels
// of its own (the doorway builder's) hands it on to the one open inside it.
void FocusOpenedPanel(QWidget* page) {
  const auto* panels = page->findChild<QToolBox*>();
  QWidget* panel = panels ? panels->currentWidget() : nullptr;
  if (!panel) return;
  for (const auto* inner = panel->findChild<QToolBox*>(); inner && inner->currentWidget();
       inner = panel->findChild<QToolBox*>())
    panel = inner->currentWidget();
  FocusFirstControl(panel);
}

}  // namespace

void TForm1::OpenPanelOf(TPage page, int panel) {
  ChooseTab(page);
  if (page_ != page) return;  // refused
  QWidget* shown = nullptr;
  switch (page) {
    case TPage::Projects:
      projectsPage_->OpenPanel(static_cast<TProjectPanel>(panel));
      shown = projectsPage_;
      break;
    case TPage::Submit:
      submitPage_->OpenPanel(static_cast<TSubmitPanel>(panel));
      shown = submitPage_;
      break;
    case TPage::Ranking:
      rankingPage_->OpenPanel(static_cast<TRankingPanel>(panel));
      shown = rankingPage_;
      break;
    case TPage::Database:
      databasePage_->OpenPanel(static_cast<TDatabasePanel>(panel));
      shown = databasePage_;
      break;
    case TPage::MetaTags:
      metaTagsPage_->OpenPanel(static_cast<TMetaPanel>(panel));
      shown = metaTagsPage_;
      break;
    case TPage::Doorways:
      doorwaysPage_->OpenPanel(static_cast<TDoorwayPanel>(panel));
      shown = doorwaysPage_;
      break;
    default:
      break;
  }
  if (shown) FocusOpenedPanel(shown);
}

void TForm1::BuildMenus() {
  QMenu* projects = Menu(nullptr, "45", "MenuProjects");
  QMenu* tab = Menu(projects, "338", "MenuProjectsTab");
  Action(tab, "339", "actInformation", [this] { OpenPanelOf(TPage::Projects, 0); });
  Action(tab, "340", "actOptions", [this] { OpenPanelOf(TPage::Projects, 1); });
  Action(tab, "341", "actSchedule", [this] { OpenPanelOf(TPage::Projects, 2); });
  QMenu* history = Menu(tab, "342", "MenuSubmissionHistory");
  Action(history, "335", "actHistory", [this] { OpenPanelOf(TPage::Projects, 3); });
  QMenu* domains = Menu(projects, "46", "MenuDomains");
  Action(domains, "344", "actNewDomain", [this] { OpenNewDomain(); });
  QMenu* deleteDomain = Menu(domains, "345", "MenuDeleteDomain");
  Action(deleteDomain, "346", "actDeleteSelectedDomain",
         [this] { Run([this] { editor_.DeleteSelectedDomain(); }); });
  Action(deleteDomain, "347", "actDeleteAllDomains",
         [this] { Run([this] { editor_.DeleteAllDomains(); }); });
  Action(domains, "domainexport", "actExportDomain", [this] { ExportDomain(); });
  Action(domains, "domainimportcsv", "actImportDomainCsv", [this] { ImportDomainCsv(); });
  Action(domains, "smwritemenu", "actWriteSitemap", [this] { WriteSitemap(); });
  QAction* sendWithRuns = Action(domains, "indexnowschedmenu", "actIndexNowSchedule",
                                 [this] { SetIndexNowSchedule(); });
  sendWithRuns->setCheckable(true);
  // Read again as the menu opens: the command line may have changed it meanwhile.
  connect(domains, &QMenu::aboutToShow, this, &TForm1::ShowIndexNowSchedule);
  QMenu* projectMenu = Menu(projects, "45", "MenuProjectsProjects");
  Action(projectMenu, "349", "actNewProject", [this] { OpenNewProject(); });
  QMenu* deleteProject = Menu(projectMenu, "348", "MenuDeleteProject");
  Action(deleteProject, "350", "actDeleteSelectedProject",
         [this] { Run([this] { editor_.DeleteSelectedProject(); }); });
  Action(deleteProject, "351", "actDeleteCheckedProjects",
         [this] { Run([this] { editor_.DeleteCheckedProjects(); }); });
  Action(deleteProject, "353", "actDeleteAllProjects",
         [this] { Run([this] { editor_.DeleteAllProjects(); }); });
  Action(projectMenu, "343", "actClearHistory",
         [this] { Run([this] { editor_.ClearHistory(); }); });
  Action(projectMenu, "352", "actUpdateMetaInfo", [this] { UpdateMetaInfo(); });

  QMenu* submit = Menu(nullptr, "47", "MenuSubmit");
  Action(submit, "354", "actAutoSubmit", [this] { OpenPanelOf(TPage::Submit, 0); });
  Action(submit, "355", "actManualEngines", [this] { OpenPanelOf(TPage::Submit, 1); });
  QMenu* scheduled = Menu(submit, "63", "MenuScheduled");
  Action(scheduled, "335", "actScheduledOpen", [this] { OpenPanelOf(TPage::Submit, 2); });
  Action(scheduled, "79", "actSchedulerStart",
         [this] { Guarded(*dialogs_, [&] { Scheduler().Start(); }); });
  Action(scheduled, "80", "actSchedulerStop",
         [this] { Guarded(*dialogs_, [&] { Scheduler().Stop(); }); });
  Action(submit, "indexnowmenu", "actIndexNowOpen",
         [this] { OpenPanelOf(TPage::Submit, int(TSubmitPanel::IndexNow)); });

  QMenu* ranking = Menu(nullptr, "51", "MenuRanking");
  // The page opens with the panel it had.
  Action(ranking, "335", "actRankingOpen",
         [this] { OpenPanelOf(TPage::Ranking, int(rankingPage_->OpenedPanel())); });
  QMenu* meta = Menu(nullptr, "48", "MenuMetaTags");
  Action(meta, "216", "actMetaCreator", [this] { OpenPanelOf(TPage::MetaTags, 0); });
  Action(meta, "217", "actMetaEditor", [this] { OpenPanelOf(TPage::MetaTags, 1); });
  QMenu* doorways = Menu(nullptr, "52", "MenuDoorways");
  QMenu* builder = Menu(doorways, "356", "MenuPageBuilder");
  Action(builder, "357", "actPageOptions",
         [this] { OpenPanelOf(TPage::Doorways, int(TDoorwayPanel::Options)); });
  Action(builder, "358", "actContentEditor",
         [this] { OpenPanelOf(TPage::Doorways, int(TDoorwayPanel::Content)); });
  Action(doorways, "359", "actPreviewSave",
         [this] { OpenPanelOf(TPage::Doorways, int(TDoorwayPanel::Preview)); });
  QMenu* reports = Menu(nullptr, "50", "MenuReports");
  Action(reports, "335", "actReportsOpen", [this] { ChooseTab(TPage::Reports); });
  Action(reports, "249", "actReportPreview", [this] { reportsPage_->Preview(); });
  QMenu* database = Menu(nullptr, "58", "MenuDatabase");
  Action(database, "360", "actMainDatabase", [this] { OpenPanelOf(TPage::Database, 0); });
  Action(database, "261", "actCustomDatabase", [this] { OpenPanelOf(TPage::Database, 1); });
  Action(database, "262", "actDatabaseUpdates", [this] { OpenPanelOf(TPage::Database, 2); });

  QMenu* options = Menu(nullptr, "53", "MenuOptions");
  Action(options, "361", "actTimeoutsPorts",
         [this] { options_->OpenPanel(TOptionsPanel::TimeoutsPorts); });
  Action(options, "309", "actProxySettings", [this] { options_->OpenPanel(TOptionsPanel::Proxy); });
  Action(options, "362", "actDialup", [this] { options_->OpenPanel(TOptionsPanel::Dialup); });
  Action(options, "optlanguage", "actLanguage",
         [this] { options_->OpenPanel(TOptionsPanel::Language); });
  Action(options, "rankkeys", "actRankKeys", [this] {
    ShowRankKeys();
    options_->OpenPanel(TOptionsPanel::RankKeys);
  });
  QAction* notify = Action(options, "notifyoption", "actNotifications", [] {});
  notify->setCheckable(true);
  notify->setChecked(TNotifications::Enabled(summit_.state.folder));
  connect(notify, &QAction::toggled, this, [this](bool on) {
    Guarded(*dialogs_, [&] { TNotifications::SetEnabled(summit_.state.folder, on); });
  });
  options->addSeparator();
  Action(options, "backupmenu", "actBackUp", [this] { BackUpFolder(); });
  Action(options, "restoremenu", "actRestore", [this] { RestoreFolder(); });
  QMenu* languages = options->addMenu(QStringLiteral("Languages"));
  languages->setObjectName(QStringLiteral("MenuLanguages"));
  languages->menuAction()->setVisible(false);  // hidden, as it always was
  Action(languages, nullptr, "actEnglish", [this] {
    SwitchTo(TLanguage::English);
  })->setText(QStringLiteral("English"));
  Action(languages, nullptr, "actSpanish", [this] {
    SwitchTo(TLanguage::Spanish);
  })->setText(QStringLiteral("Spanish"));
  QMenu* helpMenu = Menu(nullptr, "54", "MenuHelp");
  Action(helpMenu, "363", "actHelpFiles", [this] { OpenHelp(std::string(CurrentHelpFile())); });
  Action(helpMenu, "364", "actAbout", [this] { ShowPage(TPage::About); });

  // Escape closes a menu and leaves the menu bar as it was, not with the menu's title still
  // highlighted for the arrow keys (the Alt key starts those). A menu left for its neighbour
  // with Left or Right has the neighbour open by then, so the bar is left alone.
  for (QAction* top : menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() || !menuBar()->activeAction()) return;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(menuBar(), &escape);
      });
    });
  }

  // The shortcuts people expect: F1 help, Ctrl+N a new project, Ctrl+Tab and Ctrl+PageDown
  // the next tab, Ctrl+Shift+Tab and Ctrl+PageUp the one before.
  Command("actHelpFiles")->setShortcut(QKeySequence::HelpContents);
  Command("actNewProject")->setShortcut(QKeySequence::New);
  auto step = [this](int by) {
    int current = -1;
    for (int i = 0; i < kTabCount; ++i)
      if (kTabRules[i].page == page_) current = i;
    current = current < 0 ? (by > 0 ? 0 : kTabCount - 1) : (current + by + kTabCount) % kTabCount;
    ChooseTab(kTabRules[current].page);
  };
  for (auto [keys, by] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                          {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                          {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
    auto* action = new QAction(this);
    action->setObjectName(by > 0 ? QStringLiteral("actNextTab") : QStringLiteral("actPriorTab"));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [step, by = by] { step(by); });
    addAction(action);
  }
}

void TForm1::ShowIndexNowSchedule() {
  QAction* action = Command("actIndexNowSchedule");
  if (!action) return;  // before the menus are built
  const std::string domain = editor_.CurrentDomain();
  bool on = false;
  if (!domain.empty())
    Guarded(*dialogs_, [&] { on = SendsWithSchedule(summit_.state.folder, domain); });
  action->setEnabled(!domain.empty());
  action->setChecked(on);
}

void TForm1::SetIndexNowSchedule() {
  const std::string domain = editor_.CurrentDomain();
  if (!domain.empty()) {
    const bool on = Command("actIndexNowSchedule")->isChecked();
    Guarded(*dialogs_, [&] { SetSendsWithSchedule(summit_.state.folder, domain, on); });
  }
  ShowIndexNowSchedule();
}

void TForm1::BuildListMenus() {
  auto popup = [this](QListWidget* list, std::vector<const char*> commands) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, commands](QPoint at) {
      QMenu menu;
      for (const char* name : commands) menu.addAction(Command(name));
      menu.exec(list->viewport()->mapToGlobal(at));
    });
  };
  popup(domainList_, {"actNewDomain", "actDeleteSelectedDomain", "actDeleteAllDomains"});
  popup(projectList_, {"actNewProject", "actDeleteSelectedProject", "actDeleteCheckedProjects",
                       "actDeleteAllProjects", "actClearHistory", "actUpdateMetaInfo"});
}

std::string_view TForm1::CurrentHelpFile() const {
  int panel = -1;
  switch (page_) {
    case TPage::Projects:
      panel = int(projectsPage_->OpenedPanel());
      break;
    case TPage::Submit:
      panel = int(submitPage_->OpenedPanel());
      break;
    case TPage::MetaTags:
      panel = int(metaTagsPage_->OpenedPanel());
      break;
    case TPage::Database:
      panel = int(databasePage_->OpenedPanel());
      break;
    default:
      break;
  }
  return HelpFileForPage(page_, panel);
}

void TForm1::GiveWindowsHelp() {
  // F1 in the other windows: the help of that window (and of the options panel open).
  auto f1 = [this](QWidget* window, std::function<std::string_view()> file) {
    auto* help = new QAction(window);
    help->setObjectName(QStringLiteral("actWindowHelp"));
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this, file] { OpenHelp(std::string(file())); });
    window->addAction(help);
  };
  f1(options_, [this] { return HelpFileForOptions(int(options_->OpenedPanel())); });
  f1(newDomain_, [] { return kNewDomainHelp; });
  f1(newProject_, [] { return kNewProjectHelp; });
}

QAction* TForm1::Command(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace qs
