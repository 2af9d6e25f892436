#include "ui/rankingpage.h"

#include <QAbstractAxis>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBox>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/windowtexts.h"
#include "base/filesystem.h"
#include "platform/desktop.h"
#include "ranking/rankaxes.h"
#include "ui/headings.h"
#include "ui/htmldelegate.h"
#include "ui/keyactivation.h"
#include "ui/namedbutton.h"
#include "ui/rankchart.h"
#include "ui/rankenginemodel.h"
#include "ui/rankhistorymodel.h"
#include "ui/rankviewmodel.h"
#include "ui/uierrors.h"

namespace qs {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TRankingPage::TRankingPage(TRankingSet& ranking, TRankEngineList& engines, TProjectEditor& editor,
                           TConnectionSettings& connection, IDialogs& dialogs,
                           const TAppState& state, QWidget* parent)
    : QWidget(parent),
      engines_(engines),
      editor_(editor),
      connection_(connection),
      dialogs_(dialogs),
      state_(state),
      view_(ranking.view),
      run_(ranking.run),
      project_(ranking.project) {
  setObjectName(QStringLiteral("RankingPage"));
  panels_ = new QToolBox(this);
  panels_->setObjectName(QStringLiteral("RankingPanels"));
  panels_->addItem(BuildCheck(), QString());
  panels_->addItem(BuildHistory(), QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panels_);
  Bind();
  ShowButtons();
}

TRankingPage::~TRankingPage() {
  // The engine list, the editor and the ranking set outlive the page: nothing of theirs calls
  // into it once it goes.
  listeners_.Clear();
}

// ---- the two panels -----------------------------------------------------------------------

QWidget* TRankingPage::BuildCheck() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("RankCheckPanel"));
  urlCaption_ = new QLabel(panel);
  keyCaption_ = new QLabel(panel);
  depthCaption_ = new QLabel(panel);
  rankUrl_ = new QLineEdit(Q(std::string(kInitialRankUrl)), panel);
  rankUrl_->setObjectName(QStringLiteral("RankUrl"));
  rankKey_ = new QComboBox(panel);
  rankKey_->setObjectName(QStringLiteral("RankKey"));
  rankKey_->setEditable(true);
  rankKey_->setInsertPolicy(QComboBox::NoInsert);
  rankPage_ = new QComboBox(panel);
  rankPage_->setObjectName(QStringLiteral("RankPage"));
  // Only the offered depths: a typed one could start a run that waits for Stop.
  rankPage_->setEditable(false);
  for (std::string_view depth : TRankRun::kDepthChoices)
    rankPage_->addItem(QString::fromLatin1(depth.data(), qsizetype(depth.size())));
  rankPage_->setCurrentIndex(0);
  startRank_ = NamedButton("StartRank", panel);
  stopRank_ = NamedButton("StopRank", panel);
  urlCaption_->setBuddy(rankUrl_);
  keyCaption_->setBuddy(rankKey_);
  depthCaption_->setBuddy(rankPage_);

  auto* inputs = new QGridLayout;
  inputs->addWidget(urlCaption_, 0, 0);
  inputs->addWidget(rankUrl_, 0, 1, 1, 4);
  inputs->addWidget(keyCaption_, 1, 0);
  inputs->addWidget(rankKey_, 1, 1, 1, 4);
  inputs->addWidget(depthCaption_, 2, 0);
  inputs->addWidget(rankPage_, 2, 1);
  inputs->addWidget(startRank_, 2, 2);
  inputs->addWidget(stopRank_, 2, 3);
  inputs->setColumnStretch(4, 1);

  engineModel_ = new TRankEngineModel(engines_, this);
  engineList_ = new QListView(panel);
  engineList_->setObjectName(QStringLiteral("RankEngList"));
  engineList_->setModel(engineModel_);
  engineList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  engineList_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* selectAll = new QAction(this);
  selectAll->setObjectName(QStringLiteral("actRankSelectAll"));
  connect(selectAll, &QAction::triggered, this, &TRankingPage::SelectAllEngines);
  auto* deselectAll = new QAction(this);
  deselectAll->setObjectName(QStringLiteral("actRankDeselectAll"));
  connect(deselectAll, &QAction::triggered, this, &TRankingPage::DeselectAllEngines);
  connect(engineList_, &QWidget::customContextMenuRequested, this,
          [this, selectAll, deselectAll](QPoint at) {
            QMenu menu;
            menu.addAction(selectAll);
            menu.addAction(deselectAll);
            menu.exec(engineList_->viewport()->mapToGlobal(at));
          });

  treeModel_ = new TRankViewModel(view_, this);
  tree_ = new QTreeView(panel);
  tree_->setObjectName(QStringLiteral("RankView"));
  tree_->setModel(treeModel_);
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setMouseTracking(true);
  auto* delegate = new THtmlDelegate(tree_);
  tree_->setItemDelegate(delegate);
  connect(delegate, &THtmlDelegate::linkActivated, this,
          [this](const QString& href, const QModelIndex&) { ClickResultLink(href); });
  FollowLinksWithKeys(tree_, delegate);
  connect(treeModel_, &TRankViewModel::nodeAdded, tree_, &QTreeView::expand);
  // An empty result tree is no stop on the way through the page: it has nothing to select or
  // read, and an item view without a current item shows no focus mark, so Tab would seem to
  // vanish there. It takes the keyboard again with its first result.
  auto tabStop = [this] {
    tree_->setFocusPolicy(treeModel_->rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
  };
  connect(treeModel_, &QAbstractItemModel::rowsInserted, tree_, tabStop);
  connect(treeModel_, &QAbstractItemModel::modelReset, tree_, tabStop);
  tabStop();
  resultsCaption_ = new QLabel(panel);
  resultsCaption_->setBuddy(tree_);

  auto* resultsBox = new QWidget;
  auto* resultsLayout = new QVBoxLayout(resultsBox);
  resultsLayout->setContentsMargins(0, 0, 0, 0);
  resultsLayout->addWidget(resultsCaption_);
  resultsLayout->addWidget(tree_);
  auto* split = new QSplitter(Qt::Horizontal, panel);
  split->addWidget(engineList_);
  split->addWidget(resultsBox);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 3);
  split->setChildrenCollapsible(false);

  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(inputs);
  layout->addWidget(split, 1);

  connect(rankUrl_, &QLineEdit::textChanged, this,
          [this](const QString& text) { run_.SetRankUrl(text.toStdString()); });
  connect(rankKey_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { run_.SetRankKey(text.toStdString()); });
  connect(rankPage_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { run_.SetRankPage(text.toStdString()); });
  connect(startRank_, &QPushButton::clicked, this, [this] {
    Guarded(dialogs_, [&] {
      TConnectionSettings::ApplyProxyTo(connection_.ReadProxy(), run_.HttpRank());
      connection_.ApplyTimeoutsTo(run_.HttpRank());
      run_.Start();
    });
  });
  connect(stopRank_, &QPushButton::clicked, this,
          [this] { Guarded(dialogs_, [&] { run_.Stop(); }); });
  return panel;
}

QWidget* TRankingPage::BuildHistory() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("RankHistoryPanel"));
  historyKeyCaption_ = new QLabel(panel);
  historyKeyword_ = new QComboBox(panel);
  historyKeyword_->setObjectName(QStringLiteral("RankHistoryKeyword"));
  historyKeyword_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  historyKeyCaption_->setBuddy(historyKeyword_);
  bestEver_ = new QLabel(panel);
  bestEver_->setObjectName(QStringLiteral("RankBestEver"));
  historyNote_ = new QLabel(panel);
  historyNote_->setObjectName(QStringLiteral("RankHistoryNote"));
  historyNote_->setWordWrap(true);
  auto* head = new QHBoxLayout;
  head->addWidget(historyKeyCaption_);
  head->addWidget(historyKeyword_);
  head->addSpacing(12);
  head->addWidget(bestEver_);
  head->addStretch(1);
  exportCsv_ = NamedButton("RankExportCsv", panel);
  head->addWidget(exportCsv_);
  pickCsvFile = SaveFileDialog(this, QStringLiteral("csv"), QStringLiteral("RankCsv"));
  connect(exportCsv_, &QPushButton::clicked, this, &TRankingPage::ExportHistoryCsv);

  historyModel_ = new TRankHistoryModel(project_.History(), this);
  historyTable_ = new QTableView(panel);
  historyTable_->setObjectName(QStringLiteral("RankHistoryTable"));
  historyTable_->setModel(historyModel_);
  historyTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  historyTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  historyTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  historyTable_->setTabKeyNavigation(false);  // Tab goes on to the next control, never round
  historyTable_->setAlternatingRowColors(true);
  historyTable_->setWordWrap(false);
  historyTable_->verticalHeader()->hide();
  // Fixed row heights: the view never measures thousands of rows.
  historyTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  historyTable_->verticalHeader()->setDefaultSectionSize(historyTable_->fontMetrics().height() + 6);
  historyTable_->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {165, 130, 130, 100};
  for (int c = 0; c < 4; ++c) historyTable_->setColumnWidth(c, widths[c]);

  chart_ = new QChart;
  chartView_ = new QChartView(chart_, panel);  // takes the chart
  chartView_->setObjectName(QStringLiteral("RankHistoryChart"));
  // The chart draws what the table beside it lists, which the keyboard reaches.
  chartView_->setFocusPolicy(Qt::NoFocus);
  chartView_->viewport()->setFocusPolicy(Qt::NoFocus);
  chartView_->setRenderHint(QPainter::Antialiasing);
  chartView_->setMinimumHeight(180);
  // The whole chart is painted again at each change: a line of one point has no height, and
  // repainting only its own rectangle left half of its marker from before.
  chartView_->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);

  chartLegend_ = new QLabel(panel);
  chartLegend_->setObjectName(QStringLiteral("RankHistoryLegend"));
  chartLegend_->setAlignment(Qt::AlignCenter);
  auto* chartBox = new QWidget;
  auto* chartLayout = new QVBoxLayout(chartBox);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  chartLayout->addWidget(chartView_, 1);
  chartLayout->addWidget(chartLegend_);
  auto* split = new QSplitter(Qt::Vertical, panel);
  split->addWidget(historyTable_);
  split->addWidget(chartBox);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);
  split->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(head);
  layout->addWidget(historyNote_);
  layout->addWidget(split, 1);

  connect(historyKeyword_, &QComboBox::currentTextChanged, this, &TRankingPage::ShowHistoryKeyword);
  // A chart made shorter (a small screen, the splitter) labels fewer positions rather than
  // eliding every label; once the layout has settled.
  connect(
      chart_, &QChart::plotAreaChanged, this,
      [this] {
        if (PositionStepsThatFit() != positionSteps_) DrawChart();
      },
      Qt::QueuedConnection);
  return panel;
}

// ---- binding ------------------------------------------------------------------------------

void TRankingPage::Bind() {
  listeners_ += engines_.OnChange.Subscribe([this] { engineModel_->Changed(); });
  listeners_ += view_.OnClear.Subscribe([this] { treeModel_->Cleared(); });
  listeners_ += view_.OnNodeAdded.Subscribe([this](size_t node) { treeModel_->NodeAdded(node); });
  listeners_ +=
      view_.OnNodeChange.Subscribe([this](size_t node) { treeModel_->NodeChanged(node); });
  listeners_ += run_.OnRunStateChange.Subscribe([this] { ShowButtons(); });
  listeners_ += run_.OnHistoryRecorded.Subscribe([this](const std::string& path) {
    if (path == HistoryPath()) ReloadHistory();
  });
  listeners_ +=
      editor_.OnRankingUrl.Subscribe([this](const std::string& url) { rankUrl_->setText(Q(url)); });
  listeners_ += editor_.OnRankingKeywords.Subscribe([this] {
    FillKeywords();
    // Another project (or none) was loaded: its own history.
    if (HistoryPath() != project_.LoadedPath()) ReloadHistory();
  });
}

void TRankingPage::ShowButtons() {
  startRank_->setEnabled(!run_.Running());
  stopRank_->setEnabled(run_.Running());
}

void TRankingPage::FillKeywords() {
  const std::vector<std::string>& keywords = editor_.RankingKeywords();
  const std::string keyword =
      TRankProject::CheckKeyword(rankKey_->currentText().toStdString(), keywords);
  const QSignalBlocker quiet(rankKey_);
  rankKey_->clear();
  for (const std::string& k : keywords) rankKey_->addItem(Q(k));
  rankKey_->setEditText(Q(keyword));
  run_.SetRankKey(rankKey_->currentText().toStdString());
}

void TRankingPage::PageShown() {
  editor_.RefillRankingKeywords();
  // The URL follows the project's URL field only when it changes while the page is current
  // (OnRankingUrl); on coming up, the project's URL is offered to an untouched field.
  const std::string url = TRankProject::CheckUrlOnShow(rankUrl_->text().toStdString(), editor_);
  if (Q(url) != rankUrl_->text()) rankUrl_->setText(Q(url));
  ReloadHistory();
}

// ---- the history --------------------------------------------------------------------------

std::string TRankingPage::HistoryPath() const {
  return project_.HistoryPathOf(editor_);
}

void TRankingPage::ReloadHistory() {
  // A file that cannot be read is said, and the panel shows no history rather than the last.
  const std::string path = HistoryPath();
  Guarded(dialogs_, [&] { project_.Load(path); });
  const std::string chosen = project_.HistoryKeyword(historyKeyword_->currentText().toStdString(),
                                                     rankKey_->currentText().toStdString());
  {
    const QSignalBlocker quiet(historyKeyword_);
    historyKeyword_->clear();
    for (const std::string& k : project_.History().Keywords()) historyKeyword_->addItem(Q(k));
    historyKeyword_->setCurrentIndex(std::max(0, historyKeyword_->findText(Q(chosen))));
  }
  ShowHistoryKeyword(historyKeyword_->currentText());
}

void TRankingPage::ShowHistoryKeyword(const QString& keyword) {
  TRankHistory& history = project_.History();
  history.SelectKeyword(keyword.toStdString());
  historyModel_->Reset();
  historyTable_->scrollToBottom();
  chartPoints_ = history.Chart();
  DrawChart();
  exportCsv_->setEnabled(!history.Rows().empty());
  chartLegend_->setText(RankLegendHtml(chartPoints_));
  bestEver_->setText(Q(project_.BestEverText(true)));
  const QString note = Q(project_.Note());
  historyNote_->setText(note);
  historyNote_->setVisible(!note.isEmpty());
}

void TRankingPage::DrawChart() {
  positionSteps_ = PositionStepsThatFit();
  DrawRankChart(*chart_, chartPoints_, state_.languageTable, positionSteps_);
}

int TRankingPage::PositionStepsThatFit() const {
  // A labelled position takes its label's height and half as much again between labels; the
  // axis holds one label more than it has steps.
  const qreal height = chart_->plotArea().height();
  if (height <= 0) return kMaxPositionSteps;  // not laid out yet
  const QList<QAbstractAxis*> vertical = chart_->axes(Qt::Vertical);
  const QFont font = vertical.isEmpty() ? chartView_->font() : vertical.front()->labelsFont();
  const qreal label = QFontMetricsF(font).height() * 1.5;
  return std::clamp(int(height / label) - 1, 1, kMaxPositionSteps);
}

void TRankingPage::ExportHistoryCsv() {
  const TLanguageTable& table = state_.languageTable;
  const QString path =
      pickCsvFile ? pickCsvFile(Q(table.Lookup("rankexportcsv")), QStringLiteral("CSV (*.csv)"))
                  : QString();
  if (path.isEmpty()) return;
  Guarded(dialogs_, [&] { WriteFileAtomically(path.toStdString(), project_.History().Csv()); });
}

// ---- commands -----------------------------------------------------------------------------

void TRankingPage::ClickResultLink(const QString& href) {
  OpenWebAddress(href.toStdString());
}

void TRankingPage::SelectAllEngines() {
  engines_.SelectAll();
}

void TRankingPage::DeselectAllEngines() {
  engines_.DeselectAll();
}

void TRankingPage::OpenPanel(TRankingPanel panel) {
  panels_->setCurrentIndex(int(panel));
}

TRankingPanel TRankingPage::OpenedPanel() const {
  return static_cast<TRankingPanel>(panels_->currentIndex());
}

void TRankingPage::ApplyTable(const TLanguageTable& table, const std::vector<std::string>& taken) {
  auto t = [&](const char* key) { return Q(table.Lookup(key)); };
  // The panel captions carry mnemonics: Alt and a letter is the keyboard's way to the
  // History panel, as the menus have no entry for it.
  std::vector<std::string> headers = taken;
  headers.push_back(table.Lookup("204"));
  headers.push_back(table.Lookup("426"));
  const std::vector<std::string> marked = WithMnemonics(headers);
  panels_->setItemText(0, Q(marked[taken.size()]));
  panels_->setItemText(1, Q(marked[taken.size() + 1]));
  urlCaption_->setText(t("205"));
  keyCaption_->setText(t("206"));
  depthCaption_->setText(t("201"));
  startRank_->setText(t("79"));
  stopRank_->setText(t("80"));
  resultsCaption_->setText(t("207"));
  historyKeyCaption_->setText(t("206"));
  exportCsv_->setText(t("rankexportcsv"));
  engineModel_->SetLacksKeyTip(t("rankneedskey"));
  if (auto* a = findChild<QAction*>(QStringLiteral("actRankSelectAll"))) a->setText(t("365"));
  if (auto* a = findChild<QAction*>(QStringLiteral("actRankDeselectAll"))) a->setText(t("366"));
  historyModel_->ApplyTable(table);
  FitHeadings(historyTable_->horizontalHeader());
  ShowHistoryKeyword(historyKeyword_->currentText());
}

void TRankingPage::EngineListChanged() {
  engineModel_->Changed();
}

}  // namespace qs
