#include "ui/projectspage.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "indexnow/indexnowrun.h"
#include "platform/regional.h"
#include "projects/contactfields.h"
#include "projects/history.h"
#include "projects/naming.h"
#include "projects/projectfields.h"
#include "reports/reportlink.h"
#include "ui/datefield.h"
#include "ui/htmldelegate.h"
#include "ui/indexnowbar.h"
#include "ui/keyactivation.h"
#include "ui/ledcounter.h"
#include "ui/uierrors.h"

namespace qs {

namespace {

// The editor's text fields with the keys of their captions, in the order they are shown: the
// page's own, then the contact fields (the category, a list, comes after the keywords).
struct TFieldCaption {
  std::string_view key;
  std::string_view label;
};
std::vector<TFieldCaption> PageFields() {
  std::vector<TFieldCaption> fields = {
      {"url", "label2"}, {"title", "label3"}, {"description", "label4"}, {"key1", "label19"}};
  for (const TContactField& f : kContactFields)
    if (f.member != &TContactData::category) fields.push_back({f.key, f.caption});
  return fields;
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QLabel* Caption(std::string_view name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name.data(), qsizetype(name.size())));
  return label;
}

}  // namespace

TProjectsPage::TProjectsPage(TProjectEditor& editor, TEditorKeys& keys, IDialogs& dialogs,
                             const TAppState& state, QWidget* parent)
    : QWidget(parent), editor_(editor), keys_(keys), dialogs_(dialogs), state_(state) {
  setObjectName(QStringLiteral("ProjectsPage"));
  panels_ = new QToolBox(this);
  panels_->setObjectName(QStringLiteral("ProjectPanels"));
  panels_->addItem(BuildInformation(), QString());
  panels_->addItem(BuildOptions(), QString());
  panels_->addItem(BuildSchedule(), QString());
  panels_->addItem(BuildHistory(), QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panels_);
}

QWidget* TProjectsPage::BuildInformation() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* required = Caption("label1", page);
  grid->addWidget(required, 0, 0, 1, 3);
  int row = 1;
  auto addCounter = [&](const std::string& key, TLedCounter*& counter) {
    counter = new TLedCounter(page);
    counter->setObjectName(Q(key + "Counter"));
    grid->addWidget(counter, row, 2);
    auto* limit = new QLabel(page);
    limit->setObjectName(Q(key + "Limit"));
    limits_[key] = limit;
    grid->addWidget(limit, row, 3);
  };
  // Under a field: a cut paste, or why its URL cannot be submitted.
  auto addStatus = [&](const std::string& key) {
    ++row;
    auto* status = new QLabel(page);
    status->setObjectName(Q("status_" + key));
    status->setWordWrap(true);
    status->setStyleSheet(QStringLiteral("color: #b00000;"));
    status->hide();
    statuses_[key] = status;
    grid->addWidget(status, row, 1, 1, 3);
  };
  for (const TFieldCaption& f : PageFields()) {
    grid->addWidget(Caption(f.label, page), row, 0);
    auto* edit = new QLineEdit(page);
    const std::string key(f.key);
    edit->setObjectName(Q("edit_" + key));
    texts_[key] = edit;
    connect(edit, &QLineEdit::textEdited, this,
            [this, key](const QString& t) { TextEdited(key, t); });
    grid->addWidget(edit, row, 1);
    const int editRow = row;
    if (key == "title") addCounter(key, titleCounter_);
    if (key == "description") addCounter(key, descriptionCounter_);
    if (key == "key1") addCounter(key, keywordsCounter_);
    addStatus(key);
    if (key == "password") {
      // Shown as dots unless the user asks to see it.
      edit->setEchoMode(QLineEdit::Password);
      showPassword_ = new QToolButton(page);
      showPassword_->setObjectName(QStringLiteral("showpassword"));
      showPassword_->setCheckable(true);
      connect(showPassword_, &QToolButton::toggled, edit, [edit](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
      });
      grid->addWidget(showPassword_, editRow, 2);  // beside the field
      // Under the field: why the engines would refuse it as an IndexNow key, then the key's
      // actions.
      ++row;
      passwordProblem_ = new QLabel(page);
      passwordProblem_->setObjectName(QStringLiteral("passwordproblem"));
      passwordProblem_->setWordWrap(true);
      passwordProblem_->setStyleSheet(QStringLiteral("color: #b00000;"));
      passwordProblem_->hide();
      grid->addWidget(passwordProblem_, row, 1, 1, 3);
      ++row;
      indexNow_ = new TIndexNowBar(state_, dialogs_, page);
      indexNow_->key = [this] { return editor_.Text("password"); };
      indexNow_->siteUrl = [this] { return editor_.Text("url"); };
      indexNow_->generate = [this] {
        if (keys_.GenerateDomainKey().empty()) return;
        Refresh();
      };
      // Across the counters' columns too: its buttons, wide in some languages, then leave
      // the fields' columns as narrow as the fields allow, and the limits beside them whole.
      grid->addWidget(indexNow_, row, 1, 1, 3);
    }
    ++row;
    if (key == "key1") {  // the category follows the keywords
      grid->addWidget(Caption(ContactFieldByKey("catagory")->caption, page), row, 0);
      category_ = new QComboBox(page);
      category_->setObjectName(QStringLiteral("edit_catagory"));
      category_->setEditable(true);
      category_->setInsertPolicy(QComboBox::NoInsert);
      connect(category_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (loading_) return;
        const std::string value = FitEdit("catagory", t);
        Guarded(dialogs_, [&] { editor_.SetText("catagory", value); });
        RefreshFieldStatus("catagory");
      });
      grid->addWidget(category_, row, 1);
      addStatus("catagory");
      ++row;
    }
  }
  grid->setRowStretch(row, 1);
  return page;
}

QWidget* TProjectsPage::BuildOptions() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  optionsTip_ = new QLabel(page);
  optionsTip_->setWordWrap(true);
  layout->addWidget(optionsTip_);
  for (const char* key : {"submitengines", "submitffa", "submitnetworks"}) {
    auto* box = new QCheckBox(page);
    box->setObjectName(QString::fromLatin1(key));
    options_[key] = box;
    layout->addWidget(box);
  }
  mainOnly_ = new QRadioButton(page);
  mainOnly_->setObjectName(QStringLiteral("submitmain"));
  includeCustom_ = new QRadioButton(page);
  includeCustom_->setObjectName(QStringLiteral("inccustom"));
  customOnly_ = new QRadioButton(page);
  customOnly_->setObjectName(QStringLiteral("submitcustom"));
  for (auto [button, choice] : {std::pair{mainOnly_, TDatabaseChoice::MainOnly},
                                {includeCustom_, TDatabaseChoice::IncludeCustom},
                                {customOnly_, TDatabaseChoice::CustomOnly}}) {
    layout->addWidget(button);
    connect(button, &QRadioButton::clicked, this,
            [this, c = choice] { Guarded(dialogs_, [&] { editor_.SetDatabaseChoice(c); }); });
  }
  for (const char* key : {"genreport", "emailreport"}) {
    auto* box = new QCheckBox(page);
    box->setObjectName(QString::fromLatin1(key));
    options_[key] = box;
    layout->addWidget(box);
  }
  for (auto& [key, box] : options_) {
    connect(box, &QCheckBox::clicked, this, [this, k = key](bool checked) {
      Guarded(dialogs_, [&] { editor_.SetOption(k, checked); });
    });
  }
  layout->addStretch(1);
  return page;
}

QWidget* TProjectsPage::BuildSchedule() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  scheduleTip_ = new QLabel(page);
  scheduleTip_->setWordWrap(true);
  form->addRow(scheduleTip_);
  scheduled_ = new QCheckBox(page);
  scheduled_->setObjectName(QStringLiteral("scheduled"));
  connect(scheduled_, &QCheckBox::clicked, this, [this](bool checked) {
    Guarded(dialogs_, [&] { editor_.SetOption("scheduled", checked); });
  });
  form->addRow(scheduled_);

  daysBetween_ = new QLineEdit(page);
  daysBetween_->setObjectName(QStringLiteral("daysbetween"));
  daysBetween_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), daysBetween_));
  startDate_ = new TDateField(page);
  startDate_->setObjectName(QStringLiteral("startdate"));
  endDate_ = new TDateField(page);
  endDate_->setObjectName(QStringLiteral("enddate"));
  for (TDateField* d : {startDate_, endDate_}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(regional::ShortDateFormat());  // the stored format, four-digit year
  }
  bestTime_ = new QTimeEdit(page);
  bestTime_->setObjectName(QStringLiteral("besttime"));
  bestTime_->setDisplayFormat(QStringLiteral("h:mm AP"));
  form->addRow(Caption("label7", page), daysBetween_);
  form->addRow(Caption("label8", page), startDate_);
  form->addRow(Caption("label9", page), endDate_);
  form->addRow(Caption("label10", page), bestTime_);

  // The pickers take any date as it is typed; leaving one hands it to the editor, which
  // brings it to its earliest date, and both pickers show what was stored.
  auto showDates = [this] {
    if (editor_.StartDate().isValid()) startDate_->setDate(editor_.StartDate());
    if (editor_.EndDate().isValid()) endDate_->setDate(editor_.EndDate());
  };
  connect(startDate_, &TDateField::editingFinished, this, [this, showDates] {
    Guarded(dialogs_, [&] { editor_.LeaveStartDate(startDate_->date()); });
    showDates();
  });
  connect(endDate_, &TDateField::editingFinished, this, [this, showDates] {
    Guarded(dialogs_, [&] { editor_.LeaveEndDate(endDate_->date()); });
    showDates();
  });
  connect(bestTime_, &QTimeEdit::editingFinished, this,
          [this] { Guarded(dialogs_, [&] { editor_.LeaveBestTime(bestTime_->time()); }); });
  connect(daysBetween_, &QLineEdit::editingFinished, this, [this] {
    Guarded(dialogs_, [&] { editor_.LeaveDaysBetween(daysBetween_->text().toStdString()); });
  });
  return page;
}

QWidget* TProjectsPage::BuildHistory() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  history_ = new QTableWidget(page);
  history_->setObjectName(QStringLiteral("HistoryGrid"));
  history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control; the arrows move between the cells.
  history_->setTabKeyNavigation(false);
  history_->verticalHeader()->hide();
  history_->horizontalHeader()->setStretchLastSection(true);
  auto* delegate = new THtmlDelegate(history_);
  history_->setItemDelegate(delegate);
  // A report link holds the report file's path.
  connect(delegate, &THtmlDelegate::linkActivated, this, [this](const QString& href) {
    std::string path;
    if (!OpenReportLink(state_.folder, href.toStdString(), &path))
      dialogs_.Message("Cannot open file " + path, TMsgDlgType::Error);
  });
  FollowLinksWithKeys(history_, delegate);
  layout->addWidget(history_);
  return page;
}

std::string TProjectsPage::FitEdit(const std::string& key, const QString& text) {
  const std::string typed = text.toStdString();
  std::string value = TProjectFields::Fitted(key, typed);
  if (value.size() == typed.size()) {
    cut_.erase(key);
    return value;
  }
  // Too long for the stored line (a paste): the field keeps what fits and says so.
  cut_.insert(key);
  loading_ = true;
  if (key == "catagory") {
    category_->setEditText(Q(value));
  } else {
    texts_.at(key)->setText(Q(value));
  }
  loading_ = false;
  return value;
}

void TProjectsPage::TextEdited(const std::string& key, const QString& text) {
  if (loading_) return;
  const std::string value = FitEdit(key, text);
  Guarded(dialogs_, [&] { editor_.SetText(key, value); });
  RefreshCounters();
  RefreshFieldStatus(key);
  if (key == "password") RefreshPasswordProblem();
}

void TProjectsPage::RefreshFieldStatus(const std::string& key) {
  const TLanguageTable& table = state_.languageTable;
  std::string text;
  if (cut_.count(key)) {
    text = table.Lookup("fieldcut") + " " + std::to_string(TProjectFields::MaxLength(key));
  }
  if (key == "url") {
    // A project whose URL cannot be submitted is never queued: the field says why first.
    const std::string_view problem =
        editor_.ProjectLoaded() ? UrlProblem(editor_.Text("url")) : std::string_view();
    if (text.empty() && !problem.empty()) text = table.Lookup(problem);
    texts_.at(key)->setStyleSheet(problem.empty() ? QString()
                                                  : QStringLiteral("border: 2px solid #b00000;"));
  }
  QLabel* status = statuses_.at(key);
  status->setText(Q(text));
  status->setVisible(!text.empty());
}

void TProjectsPage::RefreshPasswordProblem() {
  std::string problem;
  Guarded(dialogs_, [&] { problem = keys_.PasswordProblem(); });
  passwordProblem_->setText(Q(problem));
  passwordProblem_->setVisible(!problem.empty());
  texts_.at("password")->setToolTip(Q(problem));
}

void TProjectsPage::FillCategories() {
  loading_ = true;
  const QString current = category_->currentText();
  category_->clear();
  for (const std::string& c : state_.categories) category_->addItem(Q(c));
  category_->setEditText(current);
  loading_ = false;
}

void TProjectsPage::Refresh() {
  loading_ = true;
  // Without a project there is nothing to edit: what would be typed could not be kept.
  const bool loaded = editor_.ProjectLoaded();
  for (auto& [key, edit] : texts_) edit->setEnabled(loaded);
  for (auto& [key, box] : options_) box->setEnabled(loaded);
  for (QWidget* w : std::initializer_list<QWidget*>{
           category_, mainOnly_, includeCustom_, customOnly_, scheduled_, startDate_, endDate_,
           bestTime_, daysBetween_, showPassword_, indexNow_})
    w->setEnabled(loaded);
  for (auto& [key, edit] : texts_) edit->setText(Q(editor_.Text(key)));
  category_->setEditText(Q(editor_.Text("catagory")));
  for (auto& [key, box] : options_) box->setChecked(editor_.Option(key));
  scheduled_->setChecked(editor_.Option("scheduled"));
  switch (editor_.DatabaseChoice()) {
    case TDatabaseChoice::MainOnly:
      mainOnly_->setChecked(true);
      break;
    case TDatabaseChoice::IncludeCustom:
      includeCustom_->setChecked(true);
      break;
    case TDatabaseChoice::CustomOnly:
      customOnly_->setChecked(true);
      break;
  }
  if (editor_.StartDate().isValid()) startDate_->setDate(editor_.StartDate());
  if (editor_.EndDate().isValid()) endDate_->setDate(editor_.EndDate());
  if (editor_.BestTime().isValid()) bestTime_->setTime(editor_.BestTime());
  daysBetween_->setText(Q(editor_.DaysBetween()));
  RefreshCounters();
  RefreshPasswordProblem();
  cut_.clear();  // the notes were about what was typed into the project shown before
  for (auto& [key, status] : statuses_) RefreshFieldStatus(key);
  // What it told was about the project shown before; this one's last IndexNow answer instead.
  bool refused = false;
  const std::string lastAnswer = LastIndexNowAnswer(
      state_.folder, state_.currentDomain, editor_.Text("url"), state_.languageTable, &refused);
  indexNow_->ShowStatus(lastAnswer, refused);
  RefreshHistory();
  loading_ = false;
}

void TProjectsPage::ShowStoredChanges() {
  // The schedule field the user is typing into, when what it shows is not stored yet.
  QWidget* focus = window()->focusWidget();
  auto typingIn = [focus](QWidget* field) {
    return focus && (focus == field || field->isAncestorOf(focus));
  };
  std::function<void()> keepTyped;
  if (typingIn(daysBetween_) && daysBetween_->text().toStdString() != editor_.DaysBetween()) {
    keepTyped = [this, typed = daysBetween_->text()] { daysBetween_->setText(typed); };
  } else if (typingIn(bestTime_) &&
             QTime(bestTime_->time().hour(), bestTime_->time().minute()) !=
                 QTime(editor_.BestTime().hour(), editor_.BestTime().minute())) {
    keepTyped = [this, typed = bestTime_->time()] { bestTime_->setTime(typed); };
  } else {
    for (auto [field, held] :
         {std::pair{startDate_, editor_.StartDate()}, std::pair{endDate_, editor_.EndDate()}})
      if (typingIn(field) && field->date() != held)
        keepTyped = [field, typed = field->date()] { field->setDate(typed); };
  }
  bool changed = false;
  try {
    changed = editor_.ReloadProject();
  } catch (const std::exception&) {
    return;  // a file that cannot be read now: what is shown stays, and the next look tries again
  }
  if (!changed) return;
  Refresh();
  if (keepTyped) {
    loading_ = true;
    keepTyped();
    loading_ = false;
  }
}

void TProjectsPage::RefreshCounters() {
  titleCounter_->Show(editor_.TitleCounter());
  descriptionCounter_->Show(editor_.DescriptionCounter());
  keywordsCounter_->Show(editor_.KeywordsCounter());
}

void TProjectsPage::RefreshHistory() {
  const auto& lines = editor_.HistoryLines();
  history_->clear();
  history_->setRowCount(0);
  if (lines.empty()) return;
  const std::vector<std::string> headings = HistoryCells(lines.front());
  history_->setColumnCount(int(headings.size()));
  QStringList labels;
  for (const auto& h : headings) labels << Q(h);
  history_->setHorizontalHeaderLabels(labels);
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const int row = history_->rowCount();
    history_->insertRow(row);
    const std::vector<std::string> cells = HistoryCells(lines[i]);
    for (size_t c = 0; c < cells.size() && int(c) < history_->columnCount(); ++c)
      history_->setItem(row, int(c), new QTableWidgetItem(Q(cells[c])));
  }
}

void TProjectsPage::OpenPanel(TProjectPanel panel) {
  panels_->setCurrentIndex(int(panel));
}

TProjectPanel TProjectsPage::OpenedPanel() const {
  return static_cast<TProjectPanel>(panels_->currentIndex());
}

void TProjectsPage::ApplyTable(const TLanguageTable& table) {
  auto t = [&](const char* key) { return Q(table.Lookup(key)); };
  for (int i = 0; i < 4; ++i) panels_->setItemText(i, t(std::to_string(41 + i).c_str()));
  optionsTip_->setText(t("59"));
  scheduleTip_->setText(t("60"));
  scheduled_->setText(t("81"));
  for (auto& [key, limit] : limits_)
    limit->setText(t("fieldmax") + QStringLiteral(" ") +
                   QString::number(TProjectFields::MaxLength(key)));
  indexNow_->ApplyTable(table);
  RefreshPasswordProblem();
  for (auto& [key, status] : statuses_) RefreshFieldStatus(key);
}

}  // namespace qs
