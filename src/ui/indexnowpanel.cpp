#include "ui/indexnowpanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "base/filesystem.h"
#include "indexnow/indexnowsender.h"
#include "ui/readonlytablemodel.h"
#include "ui/uierrors.h"

namespace qs {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The grid's columns: url, state, changed, sent, endpoint, answer (with its hint), attempts.
const std::vector<const char*> kColumnKeys = {
    "indexnowcolurl",      "indexnowcolstate",  "indexnowcolchanged", "indexnowcolsent",
    "indexnowcolendpoint", "indexnowcolanswer", "indexnowcolattempts"};

}  // namespace

TIndexNowPanel::TIndexNowPanel(const TAppFolder& folder, const TLanguageTable& language,
                               std::function<std::string()> currentDomain, IDialogs& dialogs,
                               QWidget* parent)
    : QWidget(parent),
      folder_(folder),
      language_(language),
      currentDomain_(std::move(currentDomain)),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("IndexNowPanel"));
  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  check_ = button("IndexNowCheck");
  stop_ = button("IndexNowStop");
  send_ = button("IndexNowSend");
  export_ = button("IndexNowExport");
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("IndexNowProgress"));
  progress_->setFormat(QStringLiteral("%v / %m"));
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setTextVisible(false);  // until a check tells how many pages it reads
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("IndexNowStatus"));
  status_->setWordWrap(true);
  changes_ = new QListWidget(this);
  changes_->setObjectName(QStringLiteral("IndexNowChanges"));

  ledger_ = new TReadOnlyTableModel(
      [this] { return rows_.size(); },
      [this](size_t row, int column) -> std::string {
        const TLedgerEntry& e = rows_[row];
        switch (column) {
          case 0:
            return e.url;
          case 1:
            return std::string(LedgerStateName(e.state));
          case 2:
            return LedgerTimeText(e.changed);
          case 3:
            return LedgerTimeText(e.sent);
          case 4:
            return e.endpoint;
          case 5: {
            if (e.answer == 0) return {};
            const std::string hint = IndexNowHint(e.answer, language_);
            return std::to_string(e.answer) + (hint.empty() ? "" : " (" + hint + ")");
          }
          case 6:
            return std::to_string(e.attempts);
        }
        return {};
      },
      kColumnKeys, this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(ledger_);
  ledgerView_ = new QTableView(this);
  ledgerView_->setObjectName(QStringLiteral("IndexNowLedger"));
  ledgerView_->setModel(sorted_);
  ledgerView_->setSortingEnabled(true);
  ledgerView_->setTabKeyNavigation(false);  // Tab goes on; the arrows move between the cells
  ledgerView_->sortByColumn(0, Qt::AscendingOrder);
  ledgerView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  ledgerView_->horizontalHeader()->setStretchLastSection(true);

  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {check_, stop_, send_}) commands->addWidget(b);
  commands->addWidget(progress_, 1);
  commands->addWidget(export_);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(changes_);
  split->addWidget(ledgerView_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commands);
  layout->addWidget(status_);
  layout->addWidget(split, 1);

  connect(check_, &QPushButton::clicked, this, [this] { CheckForChanges(); });
  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  connect(send_, &QPushButton::clicked, this, [this] { SendChecked(); });
  connect(export_, &QPushButton::clicked, this, [this] { ExportCsv(); });
  connect(changes_, &QListWidget::itemChanged, this, [this] { ShowButtons(); });
  pickCsvFile = SaveFileDialog(this, QStringLiteral("csv"), QStringLiteral("IndexNowLedger"));
  ApplyTable(language_);
  ShowButtons();
}

TIndexNowPanel::~TIndexNowPanel() = default;

QPushButton* TIndexNowPanel::Button(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

void TIndexNowPanel::ApplyTable(const TLanguageTable& table) {
  auto t = [&](const char* key) { return Q(table.Lookup(key)); };
  check_->setText(t("indexnowcheckchanges"));
  stop_->setText(t("indexnowstop"));
  send_->setText(t("indexnowsendchecked"));
  export_->setText(t("rankexportcsv"));
  ledger_->ApplyTable(table);
}

void TIndexNowPanel::ShowButtons() {
  const bool running = run_ && run_->Running();
  const bool domain = !currentDomain_().empty();
  bool checked = false;
  for (int i = 0; i < changes_->count() && !checked; ++i)
    checked = changes_->item(i)->checkState() == Qt::Checked;
  check_->setEnabled(domain && !running);
  stop_->setEnabled(running);
  send_->setEnabled(domain && !running && checked);
  export_->setEnabled(!rows_.empty());
}

void TIndexNowPanel::ShowLedger() {
  domain_ = currentDomain_();
  rows_.clear();
  if (!domain_.empty()) {
    Guarded(dialogs_, [&] {
      const TChangeLedger ledger = TChangeLedger::Read(TChangeLedger::FileOf(folder_, domain_));
      for (const TLedgerEntry& e : ledger.Entries()) rows_.push_back(e);
    });
  }
  ledger_->Reset();
  // Whole addresses, scrolled sideways when the view is too narrow for them.
  ledgerView_->resizeColumnsToContents();
  ShowButtons();
}

void TIndexNowPanel::CheckForChanges() {
  changes_->clear();
  TIndexNowOptions options;
  options.dryRun = true;
  StartRun(options);
}

void TIndexNowPanel::SendChecked() {
  TIndexNowOptions options;
  for (int i = 0; i < changes_->count(); ++i) {
    if (changes_->item(i)->checkState() == Qt::Checked)
      options.urls.push_back(changes_->item(i)->data(Qt::UserRole).toString().toStdString());
  }
  if (options.urls.empty()) return;
  StartRun(options);
}

void TIndexNowPanel::Stop() {
  if (run_) run_->Stop();
}

void TIndexNowPanel::ExportCsv() {
  const QString path =
      pickCsvFile ? pickCsvFile(Q(language_.Lookup("rankexportcsv")), QStringLiteral("CSV (*.csv)"))
                  : QString();
  if (path.isEmpty()) return;
  Guarded(dialogs_, [&] {
    TChangeLedger ledger;
    for (const TLedgerEntry& e : rows_) ledger.Put(e);
    WriteFileAtomically(path.toStdString(), LedgerCsv(ledger));
  });
}

void TIndexNowPanel::StartRun(const TIndexNowOptions& options) {
  const std::string domain = currentDomain_();
  if (domain.empty() || (run_ && run_->Running())) return;
  const bool sending = !options.dryRun;
  run_ = std::make_unique<TIndexNowRun>(folder_, language_);
  status_->clear();
  progress_->setValue(0);
  auto tell = [this](const std::string& line) {
    status_->setText(status_->text().isEmpty() ? Q(line) : status_->text() + "\n" + Q(line));
  };
  run_->OnWarning = tell;
  run_->OnProgress = [this](int checked, int total) {
    progress_->setTextVisible(true);
    progress_->setMaximum(std::max(total, 1));
    progress_->setValue(checked);
  };
  run_->OnPageChange = [this, sending](const TPageChange& c) {
    if (sending) return;
    auto* item = new QListWidgetItem(Q(PageChangeLine(c)));
    item->setData(Qt::UserRole, Q(c.url));
    using TKind = TPageChange::TKind;
    const bool due = c.kind == TKind::New || c.kind == TKind::Changed || c.kind == TKind::Deleted;
    // Only a page that would go can be checked; the others are told.
    item->setFlags(due ? item->flags() | Qt::ItemIsUserCheckable
                       : item->flags() & ~Qt::ItemIsUserCheckable);
    if (due) item->setCheckState(Qt::Checked);
    changes_->addItem(item);
  };
  run_->OnAnswer = [tell](const TIndexNowAnswer& a) { tell(IndexNowAnswerLine(a)); };
  run_->OnDone = [this, tell, sending](const TIndexNowResult& r) {
    if (!r.problem.empty()) tell(r.problem);
    if (sending && r.Ok()) changes_->clear();
    ShowLedger();
  };
  std::string problem;
  Guarded(dialogs_, [&] {
    if (!run_->Start(domain, options, problem)) tell(problem);
  });
  ShowButtons();
}

}  // namespace qs
