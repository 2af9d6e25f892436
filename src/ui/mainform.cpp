#include "ui/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "base/filesystem.h"
#include "engines/restart.h"
#include "metatags/metaupdate.h"
#include "platform/skin.h"
#include "ranking/rankkeys.h"
#include "store/settings.h"
#include "ui/accessiblenames.h"
#include "ui/applytable.h"
#include "ui/databasepage.h"
#include "ui/dialog97.h"
#include "ui/doorwayspage.h"
#include "ui/headings.h"
#include "ui/helpform.h"
#include "ui/importform.h"
#include "ui/maintray.h"
#include "ui/metatagspage.h"
#include "ui/optionsform.h"
#include "ui/projectspage.h"
#include "ui/rankingpage.h"
#include "ui/reportspage.h"
#include "ui/splash.h"
#include "ui/submitpage.h"
#include "ui/tabstrip.h"
#include "ui/uierrors.h"
#include "ui/windowplace.h"
#include "ui/wizardforms.h"

namespace qs {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QPixmap Picture(const TAppFolder& folder, const char* relative) {
  return QPixmap(Q(folder.Path(relative)));
}

}  // namespace

TForm1::TForm1(const TAppFolder& folder, TFormOptions options)
    : summit_(folder),
      ownDialog_(options.dialogs ? nullptr : std::make_unique<TDialog97>()),
      splashAside_(options.dialogs ? *options.dialogs : *ownDialog_, splash_),
      dialogs_(&splashAside_),
      internet_(Connect(options)),
      trayAvailable_(options.systemTray),
      pickSitemapFile_(options.pickSitemapFile),
      connection_(summit_.Connection()),
      editor_(summit_.Editor()),
      editorKeys_(summit_.EditorKeys()),
      newDomainModel_(summit_.NewDomainWizard()),
      newProjectModel_(summit_.NewProjectWizard()) {
  setObjectName(QStringLiteral("Form1"));
  summit_.state.versionSuffix = std::string(kVersionSuffix);
  setWindowIcon(QIcon(Q(folder.Path("\\icon.ico"))));
  if (ownDialog_) {
    ownDialog_->applicationTitle = summit_.state.applicationTitle;
    // A message without a topic of its own: the help of the page it came from.
    ownDialog_->OnHelp = [this](int context) {
      OpenHelp(std::string(context > 0 ? HelpFileForContext(context) : CurrentHelpFile()));
    };
  }
  RunStartup(options.splash);
  run_ = &summit_.Run();
  import_ = &summit_.Import();
  metaEditor_ = &summit_.MetaEditor();
  metaHtmlEditor_ = &summit_.MetaHtmlEditor();
  doorway_ = &summit_.DoorwayPage();
  summit_.Scheduler();  // over the run, bound to the editor's schedule fields
  BuildWindow();
  BindScheduler();
  listeners_ += run_->OnReloadHistory.Subscribe([this] {
    Guarded(*dialogs_, [&] { editor_.ReloadHistory(); });
    projectsPage_->Refresh();
  });

  // The other windows, in the program's order.
  newProject_ = new TNewProject(newProjectModel_, summit_.state, *dialogs_, this);
  newDomain_ = new TNewDomain(newDomainModel_, summit_.state, *dialogs_, this);
  importForm_ = new TImportProjects(*import_, this);
  importForm_->OnProjectsChanged = [this] { RefreshAll(); };
  options_ = new TOptionsForm(connection_, *dialogs_, this);
  help_ = new THelpForm(folder, dialogs_, this);
  options_->ReadSettings();
  GiveWindowsHelp();
  options_->OnLanguageChosen = [this](const std::string& choice) { ChooseTable(choice); };
  options_->OnRankKeysApplied = [this](const std::vector<TRankKeyEntry>& entries) {
    Guarded(*dialogs_, [&] {
      WriteRankKeys(summit_.state.folder, entries);
      // An engine that got its key can be checked now; one whose key went cannot.
      summit_.rankEngineList.LoadKeys(summit_.state.folder);
    });
    ShowRankKeys();
  };
  for (TWizardForm* w :
       {static_cast<TWizardForm*>(newProject_), static_cast<TWizardForm*>(newDomain_)})
    w->OnAdded = [this] {
      RefreshAll();
      if (page_ == TPage::About) ShowPage(TPage::Projects);  // the new project is to be edited
    };
}

IInternetConnection* TForm1::Connect(TFormOptions& options) {
  TSummitServices services;
  services.dialogs = &splashAside_;
  services.internet = options.internet;
  // The scheduler's log says where the window goes: to the tray, or minimised without one.
  services.schedulerPlatform = [make = std::move(options.schedulerPlatform),
                                tray = options.systemTray] {
    TSchedulerPlatform platform = make ? make() : TSchedulerPlatform{};
    platform.hasTray = tray ? tray : [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    return platform;
  };
  if (options.updateKey) services.updateKey = *options.updateKey;
  services.notifier = options.notifier;
  if (!services.notifier) {
    // Where no notification service runs, the tray icon's message (while it is shown).
    ownNotifier_ = std::make_unique<TDBusNotifier>(
        std::string(), [this](const std::string& title, const std::string& body) {
          if (QSystemTrayIcon* icon = Tray(); icon && icon->isVisible())
            icon->showMessage(QString::fromStdString(title), QString::fromStdString(body));
        });
    services.notifier = ownNotifier_.get();
  }
  summit_.Connect(std::move(services));
  return &summit_.Internet();
}

TForm1::~TForm1() {
  // The program ends: the scheduler stops ticking but stays switched on for the next start.
  // The behaviour goes first, while the widgets its events reach are still there.
  if (summit_.scheduler) summit_.scheduler->Halt();
  // The pages let go of the run's, the scheduler's, the catalogue's, the update's, the
  // editor's and the engine list's events with their own subscriptions.
  delete std::exchange(submitPage_, nullptr);
  delete std::exchange(databasePage_, nullptr);
  delete std::exchange(rankingPage_, nullptr);
  delete std::exchange(metaTagsPage_, nullptr);
  delete std::exchange(doorwaysPage_, nullptr);
  listeners_.Clear();
  summit_.Shutdown();
}

void TForm1::BindScheduler() {
  TScheduler& scheduler = Scheduler();
  auto buttons = [this] {
    Command("actSchedulerStart")->setEnabled(Scheduler().StartEnabled());
    Command("actSchedulerStop")->setEnabled(Scheduler().StopEnabled());
    submitPage_->SchedulerChanged();
  };
  listeners_ += scheduler.OnRunningChanged.Subscribe([this, buttons](bool running) {
    tray_->Show(running);
    buttons();
    ShowProgress();
  });
  listeners_ += scheduler.OnFrameChanged.Subscribe(
      [this](int frame, bool look) { tray_->SetFrame(frame, look); });
  listeners_ += scheduler.OnGoToTray.Subscribe([this] { tray_->StepAside(); });
  buttons();
}

int TForm1::TSplashAside::Show(const std::string& text, TMsgDlgType type, int helpContext,
                               TMsgDlgButtons buttons) {
  const bool aside = splash_ && splash_->isVisible();
  if (aside) splash_->hide();
  const int result = inner_.Show(text, type, helpContext, buttons);
  if (aside && splash_) {
    splash_->show();
    splash_->raise();
  }
  return result;
}

void TForm1::RunStartup(bool splash) {
  TAppState& state = summit_.state;
  startupComplete_ = summit_.Start(*dialogs_, [&](const std::string& caption) {
    if (!splash) return;
    if (!splash_) {
      splash_ = std::make_unique<TSplash>(Picture(state.folder, "\\splash.jpg"), windowIcon());
      splash_->show();
    }
    splash_->raise();
    splash_->SetCaption(Q(caption));
  });
  setWindowTitle(
      Q(state.caption.empty() ? state.applicationTitle + state.versionSuffix : state.caption));
  if (ownDialog_) ownDialog_->applicationTitle = state.applicationTitle;
  // The editor shows the start-up's selection: the first domain and its first project.
  Guarded(*dialogs_, [&] { editor_.ShowStartupSelection(); });
}

// ---- the window ---------------------------------------------------------------------------

void TForm1::BuildWindow() {
  const TAppFolder& folder = summit_.state.folder;
  auto* central = new QWidget(this);
  auto* top = new QVBoxLayout(central);
  tabs_ = new TTabStrip(Picture(folder, "\\tab2on.gif"), Picture(folder, "\\tab2off.gif"), central);
  connect(tabs_, &TTabStrip::tabClicked, this, [this](int i) { ChooseTab(kTabRules[i].page); });
  top->addWidget(tabs_);

  auto* splitter = new QSplitter(central);
  splitter_ = splitter;
  splitter->setObjectName(QStringLiteral("MainSplitter"));
  leftPanel_ = new QWidget(splitter);
  leftPanel_->setObjectName(QStringLiteral("LeftPanel"));
  auto* left = new QVBoxLayout(leftPanel_);
  domainCaption_ = new QLabel(leftPanel_);
  domainList_ = new QListWidget(leftPanel_);
  domainList_->setObjectName(QStringLiteral("DomainList"));
  projectCaption_ = new QLabel(leftPanel_);
  projectList_ = new QListWidget(leftPanel_);
  projectList_->setObjectName(QStringLiteral("ProjectList"));
  domainCaption_->setBuddy(domainList_);
  projectCaption_->setBuddy(projectList_);
  left->addWidget(domainCaption_);
  left->addWidget(domainList_);
  left->addWidget(projectCaption_);
  left->addWidget(projectList_, 2);
  connect(domainList_, &QListWidget::currentRowChanged, this, &TForm1::DomainClicked);
  connect(projectList_, &QListWidget::currentRowChanged, this, &TForm1::ProjectClicked);
  connect(projectList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!refreshing_)
      editor_.SetChecked(item->text().toStdString(), item->checkState() == Qt::Checked);
  });

  pages_ = new QStackedWidget(splitter);
  pageWidgets_.resize(8);
  projectsPage_ = new TProjectsPage(editor_, editorKeys_, *dialogs_, summit_.state);
  pageWidgets_[int(TPage::Projects)] = projectsPage_;
  submitPage_ = new TSubmitPage(*run_, Scheduler(), editor_, summit_.manualEngines, *dialogs_);
  submitPage_->AddIndexNowPanel(summit_.state.folder, summit_.state.languageTable);
  connect(submitPage_, &TSubmitPage::progressChanged, this, &TForm1::ShowProgress);
  // The update itself belongs to the Database page's update panel.
  connect(submitPage_, &TSubmitPage::updateDatabaseRequested, this, [this] {
    OpenPanelOf(TPage::Database, 2);
    if (page_ == TPage::Database) databasePage_->StartUpdate();
  });
  pageWidgets_[int(TPage::Submit)] = submitPage_;
  rankingPage_ = new TRankingPage(summit_.Ranking(), summit_.rankEngineList, editor_, connection_,
                                  *dialogs_, summit_.state);
  pageWidgets_[int(TPage::Ranking)] = rankingPage_;
  metaTagsPage_ = new TMetaTagsPage(*metaEditor_, *metaHtmlEditor_, summit_.metaCatalogue, editor_,
                                    summit_.state, *dialogs_);
  connect(metaTagsPage_, &TMetaTagsPage::updateMetaInfoRequested, this, &TForm1::UpdateMetaInfo);
  listeners_ += editor_.OnProjectLoaded.Subscribe([this] { metaTagsPage_->ProjectSelected(); });
  pageWidgets_[int(TPage::MetaTags)] = metaTagsPage_;
  doorwaysPage_ = new TDoorwaysPage(*doorway_, editor_, summit_.state, *dialogs_);
  pageWidgets_[int(TPage::Doorways)] = doorwaysPage_;
  reportsPage_ = new TReportsPage(summit_.state, summit_.report, editor_, *dialogs_);
  pageWidgets_[int(TPage::Reports)] = reportsPage_;
  databasePage_ = new TDatabasePage(summit_, *dialogs_);
  connect(databasePage_, &TDatabasePage::dataUpdated, this, [this] {
    submitPage_->ManualListChanged();
    rankingPage_->EngineListChanged();
    ShowRankKeys();
    projectsPage_->FillCategories();
  });
  pageWidgets_[int(TPage::Database)] = databasePage_;
  auto* about = new QWidget;
  about->setObjectName(QStringLiteral("AboutPage"));
  auto* aboutLayout = new QVBoxLayout(about);
  aboutPicture_ = new QLabel(about);
  aboutPicture_->setPixmap(Picture(folder, "\\splash.jpg"));
  aboutPicture_->setAlignment(Qt::AlignCenter);
  aboutCount_ = new QLabel(about);
  aboutCount_->setObjectName(QStringLiteral("DomainCount"));
  aboutLayout->addWidget(aboutPicture_, 1);
  aboutLayout->addWidget(aboutCount_);
  pageWidgets_[int(TPage::About)] = about;
  for (QWidget* w : pageWidgets_) pages_->addWidget(w);
  // Both sides grow and shrink with the window, the pages three times as much; the lists
  // never vanish.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 3);
  splitter->setCollapsible(0, false);
  top->addWidget(splitter, 1);
  place_ = new TWindowPlace(*this, folder, setting::kWindowGeometry, dialogs_);
  place_->OnSave = [this] {
    // The widths as the user left them (the About page hides the lists).
    if (!splitterState_.isEmpty())
      WriteSettingText(summit_.state.folder, setting::kWindowSplitter,
                       splitterState_.toBase64().toStdString());
  };
  connect(splitter, &QSplitter::splitterMoved, this, [this] {
    splitterState_ = splitter_->saveState();
    place_->Changed();
  });
  setCentralWidget(central);

  BuildMenus();
  BuildListMenus();
  // The status bar is there from the start, so the first run's progress does not shift the
  // page up.
  statusBar()->show();

  tray_ = new TMainTray(*this, folder, trayAvailable_);
  keyed_.emplace_back(tray_->OpenAction(), "335");
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SessionEnding(); });

  // Room for the pages' grids where the screen has it; never larger than the screen.
  QSize size(1100, 760);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.95);
  resize(size);
  RestorePlace();
  RefreshAll();
  projectsPage_->FillCategories();
  ShowPage(TPage::About);
}

void TForm1::RestorePlace() {
  std::string widths;
  // A stored value that Qt cannot read (edited by hand) leaves the defaults.
  place_->Restore(&setting::kWindowSplitter, &widths);
  if (widths.empty() ||
      !splitter_->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(widths))))
    splitter_->setSizes({width() / 4, width() - width() / 4});  // room for the project names
  place_->Settled();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (place_ && isVisible()) place_->Changed();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (place_ && isVisible()) place_->Changed();
}

// ---- pages --------------------------------------------------------------------------------

bool TForm1::LeftPanelVisible() const {
  return leftPanel_->isVisibleTo(const_cast<TForm1*>(this));
}

void TForm1::ShowPage(TPage page) {
  page_ = page;
  pages_->setCurrentWidget(pageWidgets_[int(page)]);
  leftPanel_->setVisible(page != TPage::About);
  int tab = -1;
  for (int i = 0; i < kTabCount; ++i)
    if (kTabRules[i].page == page) tab = i;
  tabs_->Select(tab);
  editor_.rankingPageCurrent = page == TPage::Ranking;
  if (page == TPage::Ranking) rankingPage_->PageShown();
  if (page == TPage::Projects) projectsPage_->ShowStoredChanges();
  if (page == TPage::Submit) submitPage_->ShowStoredSchedule();
}

void TForm1::ChooseTab(TPage page) {
  const TTabChoice choice = qs::ChooseTab(page, editor_.Domains().empty(), run_->Active(),
                                          *dialogs_, summit_.state.languageTable);
  if (choice.change) ShowPage(page);
  if (choice.openNewDomain) OpenNewDomain();
}

// ---- lists --------------------------------------------------------------------------------

void TForm1::RefreshLists() {
  refreshing_ = true;
  domainList_->clear();
  for (const std::string& d : editor_.Domains()) domainList_->addItem(Q(d));
  domainList_->setCurrentRow(editor_.SelectedDomain());
  projectList_->clear();
  for (const std::string& p : editor_.Projects()) {
    auto* item = new QListWidgetItem(Q(p), projectList_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(editor_.IsChecked(p) ? Qt::Checked : Qt::Unchecked);
  }
  projectList_->setCurrentRow(editor_.SelectedProject());
  const TLanguageTable& table = summit_.state.languageTable;
  domainCaption_->setText(Q(table.Lookup("46")) +
                          QStringLiteral(" (%1)").arg(editor_.Domains().size()));
  projectCaption_->setText(Q(table.Lookup("45")) +
                           QStringLiteral(" (%1)").arg(editor_.Projects().size()));
  aboutCount_->setText(Q(table.Lookup("46")) +
                       QStringLiteral(": %1").arg(editor_.Domains().size()));
  ShowIndexNowSchedule();
  refreshing_ = false;
}

void TForm1::RefreshAll() {
  RefreshLists();
  projectsPage_->Refresh();
  // A project deleted or its history cleared: the open page shows what is left.
  if (page_ == TPage::Ranking) rankingPage_->ReloadHistory();
  if (page_ == TPage::Reports) reportsPage_->Refresh();
  metaTagsPage_->Refresh();
}

void TForm1::Run(const std::function<void()>& command) {
  Guarded(*dialogs_, command);
  RefreshAll();
}

void TForm1::DomainClicked(int row) {
  if (refreshing_ || row < 0 || row == editor_.SelectedDomain()) return;
  Run([&] { editor_.SelectDomain(row); });
}

void TForm1::ProjectClicked(int row) {
  if (refreshing_ || row < 0 || row == editor_.SelectedProject()) return;
  Run([&] { editor_.SelectProject(row); });
}

// ---- commands -----------------------------------------------------------------------------

void TForm1::OpenNewDomain() {
  newDomain_->Open();
}

void TForm1::OpenNewProject() {
  bool may = false;
  Guarded(*dialogs_, [&] { may = editor_.MayCreateProject(); });
  if (may) newProject_->Open();
}

void TForm1::UpdateMetaInfo() {
  Guarded(*dialogs_, [&] {
    qs::UpdateMetaInfo(summit_.state, summit_.handOff, editor_.Text("url"), *dialogs_, *internet_,
                       *import_);
  });
}

void TForm1::WriteSitemap() {
  WriteSitemapOfDomain(summit_.state.folder, editor_.CurrentDomain(), summit_.state.languageTable,
                       *dialogs_, pickSitemapFile_ ? pickSitemapFile_ : SitemapFileDialog(this));
}

void TForm1::OpenHelp(const std::string& file) {
  help_->ShowTopic(file);
}

void TForm1::SwitchTo(TLanguage language) {
  if (Guarded(*dialogs_, [&] { Languages().Switch(language); })) ApplyTable();
}

TLanguageChoice TForm1::Languages() {
  return {summit_.state.folder, summit_.state.languageTable};
}

void TForm1::FitTabs() {
  const auto widths = TabWidths(summit_.state.languageTable.Lookup("lang"));
  for (int i = 0; i < kTabCount; ++i) {
    // The table's width, or wider where the caption needs it in the window's font (and
    // the skin's, so this runs again once a skin is applied).
    TTabButton* tab = tabs_->Tab(i);
    const int wanted = widths ? (*widths)[i] : tab->width();
    tab->setMinimumWidth(0);
    tab->setMaximumWidth(QWIDGETSIZE_MAX);
    tab->ensurePolished();
    // A caption keeps a little room from both edges, so that a tab grown to its caption
    // (Spanish captions are longer than the widths made for English) does not run into
    // its neighbour's.
    const int room = tab->fontMetrics().averageCharWidth() / 2;
    tab->setContentsMargins(room, 0, room, 0);
    tab->setFixedWidth(std::max(wanted, tab->sizeHint().width()));
  }
  tabs_->Select(tabs_->Selected());
}

void TForm1::ChooseTable(const std::string& choice) {
  if (Guarded(*dialogs_, [&] { Languages().Choose(choice); })) ApplyTable();
}

void TForm1::ApplyTable() {
  const TLanguageTable& table = summit_.state.languageTable;
  qtTranslation_.Apply(table);
  ApplyComponentCaptions(this, table);
  for (auto& [control, key] : keyed_) SetCaption(control, Q(table.Lookup(key)));
  // Every menu of the menu bar, and the bar itself, gets its keyboard mnemonics.
  auto mnemonics = [](const QList<QAction*>& actions) {
    std::vector<QAction*> named;
    std::vector<std::string> texts;
    for (QAction* a : actions)
      if (!a->isSeparator() && !a->text().isEmpty()) {
        named.push_back(a);
        texts.push_back(a->text().toStdString());
      }
    const std::vector<std::string> marked = WithMnemonics(texts);
    for (size_t i = 0; i < named.size(); ++i) named[i]->setText(Q(marked[i]));
  };
  mnemonics(menuBar()->actions());
  std::vector<std::string> menuBarTexts;
  for (QAction* a : menuBar()->actions())
    if (!a->isSeparator() && !a->text().isEmpty()) menuBarTexts.push_back(a->text().toStdString());
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) mnemonics(menu->actions());
  for (int i = 0; i < kTabCount; ++i)
    tabs_->Tab(i)->SetCaption(Q(TabCaptionHtml(table.Lookup(kTabRules[i].captionKey))));
  FitTabs();
  projectsPage_->ApplyTable(table);
  submitPage_->ApplyTable(table);
  databasePage_->ApplyTable(table);
  rankingPage_->ApplyTable(table, menuBarTexts);
  reportsPage_->ApplyTable(table);
  metaTagsPage_->ApplyTable(table, menuBarTexts);
  doorwaysPage_->ApplyTable(table, menuBarTexts);
  newDomain_->ApplyTable(table);
  newProject_->ApplyTable(table);
  importForm_->ApplyTable(table);
  options_->ApplyTable(table);
  help_->ApplyTable(table);
  Guarded(*dialogs_, [&] {
    const TLanguageChoice languages = Languages();
    options_->ShowLanguages(languages.Offers(), languages.Current());
  });
  ShowRankKeys();
  RefreshLists();
  // Every caption is in place: the controls beside them take them as their names.
  for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(newDomain_),
                          static_cast<QWidget*>(newProject_), static_cast<QWidget*>(importForm_),
                          static_cast<QWidget*>(options_), static_cast<QWidget*>(help_)})
    NameControls(window);
}

// ---- showing and closing --------------------------------------------------------

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The project editor reads its file again when the window comes back to the front and when
  // the Projects page is shown (ShowPage): the moments a user who changed the project elsewhere
  // (the command line) looks at it again. Not on a timer or a file watch, which would change a
  // field under the user's eyes; a schedule field typed into and not yet left keeps its text.
  // The Submit page's scheduled list is read again at the same moments.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !startupComplete_) return;
  if (page_ == TPage::Projects) projectsPage_->ShowStoredChanges();
  if (page_ == TPage::Submit) submitPage_->ShowStoredSchedule();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A downloaded software update is installed by the restart program, which waits for this
  // program to end.
  std::string failure;
  const std::string programs = restartProgramFolder.empty()
                                   ? QCoreApplication::applicationDirPath().toStdString()
                                   : restartProgramFolder;
  if (HandOverPendingSoftware(summit_.state.folder, programs, failure)) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          sessionEnding_ = true;
          close();
        },
        Qt::QueuedConnection);
    return;
  }
  if (!failure.empty()) dialogs_->Message(failure, TMsgDlgType::Error);
  if (shownOnce_) return;
  shownOnce_ = true;
  FirstShowing();
}

void TForm1::ShowRankKeys() {
  Guarded(*dialogs_, [&] {
    options_->ShowRankKeys(ReadRankKeys(summit_.state.folder, summit_.rankEngineList));
  });
}

void TForm1::FirstShowing() {
  auto caption = [this](const char* text) {
    if (!splash_) return;
    splash_->raise();
    splash_->SetCaption(QString::fromLatin1(text));
  };
  caption("Loading... Proxy Settings");
  Guarded(*dialogs_, [&] { connection_.ReadProxy(); });
  options_->ShowProxyPanel();
  caption("Loading... Language");
  // The table chosen in Options, if the user chose one.
  Guarded(*dialogs_, [&] { Languages().LoadKept(); });
  ApplyTable();
  caption("Loading... Skin");
  std::string skin;
  Guarded(*dialogs_, [&] { skin = ReadSkin(summit_.state.folder); });
  if (!skin.empty()) {
    qApp->setStyleSheet(Q(skin));
    FitTabs();
    // The skin's headings take more room: every grid's headings fit their captions again.
    for (QHeaderView* header : findChildren<QHeaderView*>())
      if (header->orientation() == Qt::Horizontal) {
        header->ensurePolished();
        FitHeadings(header);
      }
  }
  // With [Application] schedule on, the scheduler restarts and the window goes to the tray.
  Guarded(*dialogs_, [&] { Scheduler().RestartAtProgramStart(); });
  summit_.StartUpdateNotices();
  splash_.reset();
}

void TForm1::ShowProgress() {
  const QString progress = Q(run_->ProgressText());
  if (progress.isEmpty())
    statusBar()->clearMessage();
  else
    statusBar()->showMessage(progress);
  tray_->SetProgress(windowTitle(), progress);
}

QSystemTrayIcon* TForm1::Tray() const {
  return tray_->Icon();
}

int TForm1::TrayFrame() const {
  return tray_->Frame();
}

void TForm1::RestoreFromTray() {
  tray_->BringBack();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!Scheduler().MayCloseWindow(sessionEnding_)) {
    // The scheduler keeps running in the tray.
    event->ignore();
    tray_->StepAside();
    return;
  }
  event->accept();
  place_->SaveIfDue();
  for (QWidget* w : {static_cast<QWidget*>(newDomain_), static_cast<QWidget*>(newProject_),
                     static_cast<QWidget*>(importForm_), static_cast<QWidget*>(options_),
                     static_cast<QWidget*>(help_)})
    w->close();
  tray_->Show(false);
  emit closed();
}

}  // namespace qs
