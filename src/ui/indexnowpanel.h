// The Submit page's IndexNow panel for the current domain: Check for Changes (with its
// progress and Stop), the new, changed and deleted pages with check boxes, Send Checked, and
// the domain's ledger as a sortable grid with each answer's hint, exported as CSV.
//
// The rules are the IndexNow run's: this panel starts it and shows what it tells.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/appfolder.h"
#include "base/dialogs.h"
#include "base/langtable.h"
#include "indexnow/changeledger.h"
#include "indexnow/indexnowrun.h"
#include "ui/filedialogs.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace qs {

class TReadOnlyTableModel;

class TIndexNowPanel : public QWidget {
  Q_OBJECT
 public:
  TIndexNowPanel(const TAppFolder& folder, const TLanguageTable& language,
                 std::function<std::string()> currentDomain, IDialogs& dialogs,
                 QWidget* parent = nullptr);
  ~TIndexNowPanel() override;

  void ApplyTable(const TLanguageTable& table);
  // Reads the current domain's ledger again (the domain changed, or a run wrote it).
  void ShowLedger();

  // Commands, as the buttons give them.
  void CheckForChanges();
  void SendChecked();
  void Stop();
  void ExportCsv();

  QListWidget* Changes() const { return changes_; }
  QTableView* LedgerView() const { return ledgerView_; }
  QPushButton* Button(const char* name) const;
  QProgressBar* Progress() const { return progress_; }
  QLabel* Status() const { return status_; }
  TPickFile pickCsvFile;

 private:
  void StartRun(const TIndexNowOptions& options);
  void ShowButtons();

  const TAppFolder& folder_;
  const TLanguageTable& language_;
  std::function<std::string()> currentDomain_;
  IDialogs& dialogs_;
  std::unique_ptr<TIndexNowRun> run_;
  std::vector<TLedgerEntry> rows_;
  std::string domain_;  // of the ledger shown

  QPushButton *check_, *stop_, *send_, *export_;
  QProgressBar* progress_;
  QListWidget* changes_;
  QLabel* status_;
  QTableView* ledgerView_;
  TReadOnlyTableModel* ledger_;
  QSortFilterProxyModel* sorted_;
};

}  // namespace qs
