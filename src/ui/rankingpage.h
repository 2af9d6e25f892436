// The Ranking page: the Ranking Check panel (the URL, keyword and depth of the check, the
// engine list with its Select All / Deselect All menu, Start and Stop, and the result tree
// with its clickable hit links) bound to the ranking run the wiring object made, and the
// History panel
// (the current project's ranking history as a table of changes and a chart of the best
// position over time per engine for one keyword, and Export CSV of the rows shown).
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "base/event.h"
#include "net/connectionsettings.h"
#include "projects/projecteditor.h"
#include "ranking/rankenginelist.h"
#include "ranking/rankhistorylist.h"
#include "ranking/rankingset.h"
#include "ui/filedialogs.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTableView;
class QToolBox;
class QTreeView;

namespace qs {

class TRankEngineModel;
class TRankHistoryModel;
class TRankViewModel;

enum class TRankingPanel { Check, History };

class TRankingPage : public QWidget {
  Q_OBJECT
 public:
  // The run, its result tree and the history shown are `ranking`'s, which outlives the page.
  TRankingPage(TRankingSet& ranking, TRankEngineList& engines, TProjectEditor& editor,
               TConnectionSettings& connection, IDialogs& dialogs, const TAppState& state,
               QWidget* parent = nullptr);
  ~TRankingPage() override;

  TRankRun& Run() { return run_; }
  const TRankView& View() const { return view_; }
  const TRankHistory& History() const { return project_.History(); }

  // The page became the current page: the keyword list follows the project, the URL is
  // taken from it while it is still the initial "http://", and the history is read.
  void PageShown();
  // Reads the current project's ranking history again.
  void ReloadHistory();
  void OpenPanel(TRankingPanel panel);
  TRankingPanel OpenedPanel() const;
  // `taken`: the menu bar's captions, whose mnemonics the panel captions leave alone.
  void ApplyTable(const TLanguageTable& table, const std::vector<std::string>& taken = {});

  // A click on a link of the result tree (RankViewParamClick).
  void ClickResultLink(const QString& href);
  // The ranking engine list was filled again (after an update).
  void EngineListChanged();
  // The engine list's pop-up commands.
  void SelectAllEngines();
  void DeselectAllEngines();

  QLineEdit* RankUrl() const { return rankUrl_; }
  QComboBox* RankKey() const { return rankKey_; }
  QComboBox* RankPage() const { return rankPage_; }
  QPushButton* StartRank() const { return startRank_; }
  QPushButton* StopRank() const { return stopRank_; }
  QListView* RankEngList() const { return engineList_; }
  QTreeView* RankView() const { return tree_; }
  QComboBox* HistoryKeyword() const { return historyKeyword_; }
  QTableView* HistoryTable() const { return historyTable_; }
  QChart* HistoryChart() const { return chart_; }
  QChartView* HistoryChartView() const { return chartView_; }
  QLabel* BestEver() const { return bestEver_; }
  QLabel* HistoryNote() const { return historyNote_; }
  QLabel* HistoryLegend() const { return chartLegend_; }
  QPushButton* ExportCsv() const { return exportCsv_; }

  // Export CSV's file choice (a save dialog unless replaced): the path, or empty for Cancel.
  TPickFile pickCsvFile;
  // Writes the rows shown, as the rank-history command's --csv prints them, to the file chosen.
  void ExportHistoryCsv();

 private:
  QWidget* BuildCheck();
  QWidget* BuildHistory();
  void Bind();
  void ShowButtons();
  void FillKeywords();
  void ShowHistoryKeyword(const QString& keyword);
  // Draws the chart of the history shown with as many labelled positions as its height holds.
  void DrawChart();
  int PositionStepsThatFit() const;
  std::string HistoryPath() const;

  TRankEngineList& engines_;
  TProjectEditor& editor_;
  TConnectionSettings& connection_;
  IDialogs& dialogs_;
  const TAppState& state_;
  TRankView& view_;
  TRankRun& run_;
  TRankProject& project_;  // the history shown, and the file it was read from

  QToolBox* panels_ = nullptr;
  QLabel *urlCaption_ = nullptr, *keyCaption_ = nullptr, *depthCaption_ = nullptr,
         *resultsCaption_ = nullptr;
  QLineEdit* rankUrl_ = nullptr;
  QComboBox *rankKey_ = nullptr, *rankPage_ = nullptr;
  QPushButton *startRank_ = nullptr, *stopRank_ = nullptr;
  TRankEngineModel* engineModel_ = nullptr;
  QListView* engineList_ = nullptr;
  TRankViewModel* treeModel_ = nullptr;
  QTreeView* tree_ = nullptr;

  QLabel *historyKeyCaption_ = nullptr, *bestEver_ = nullptr, *historyNote_ = nullptr;
  QComboBox* historyKeyword_ = nullptr;
  TRankHistoryModel* historyModel_ = nullptr;
  QTableView* historyTable_ = nullptr;
  QChart* chart_ = nullptr;
  QChartView* chartView_ = nullptr;
  TRankChart chartPoints_;  // what the chart shows
  int positionSteps_ = 0;   // the labelled steps it was drawn with
  QLabel* chartLegend_ = nullptr;
  QPushButton* exportCsv_ = nullptr;
  // What the page listens to of the behaviour objects; it ends first, before the members
  // its handlers use.
  TSubscriptions listeners_;
};

}  // namespace qs
