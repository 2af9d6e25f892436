// The Projects page: the editor of the selected project in four collapsible panels
// (Information, Options, Schedule, History), bound to the editor model. Every field hands
// its change to the model at the moment the model writes it; nothing is decided here.
#pragma once

#include <QWidget>
#include <map>
#include <set>
#include <string>

#include "base/dialogs.h"
#include "base/langtable.h"
#include "indexnow/editorkeys.h"
#include "projects/projecteditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class QToolBox;

namespace qs {

class TDateField;
class TIndexNowBar;
class TLedCounter;

enum class TProjectPanel { Information, Options, Schedule, History };

class TProjectsPage : public QWidget {
  Q_OBJECT
 public:
  TProjectsPage(TProjectEditor& editor, TEditorKeys& keys, IDialogs& dialogs,
                const TAppState& state, QWidget* parent = nullptr);

  // Shows the editor's fields, options, schedule, counters and history as they now are.
  void Refresh();
  // Reads the project's file again and shows what another process (the command line) stored
  // in it since. A schedule field being typed into and not yet left (so not yet stored)
  // keeps what is typed; leaving it stores that.
  void ShowStoredChanges();
  void OpenPanel(TProjectPanel panel);
  TProjectPanel OpenedPanel() const;
  void ApplyTable(const TLanguageTable& table);
  // The category choices changed (start-up fills them).
  void FillCategories();

  QLineEdit* TextField(const std::string& key) const { return texts_.at(key); }
  TLedCounter* TitleCounter() const { return titleCounter_; }
  TLedCounter* DescriptionCounter() const { return descriptionCounter_; }
  TLedCounter* KeywordsCounter() const { return keywordsCounter_; }
  QTableWidget* HistoryGrid() const { return history_; }
  QToolButton* ShowPasswordButton() const { return showPassword_; }
  TIndexNowBar* IndexNow() const { return indexNow_; }
  QLabel* PasswordProblem() const { return passwordProblem_; }
  // Under a text field: that a paste too long for it was cut, or why its URL cannot be
  // submitted.
  QLabel* FieldStatus(const std::string& key) const { return statuses_.at(key); }
  // Beside a counter: the most its field holds.
  QLabel* FieldLimit(const std::string& key) const { return limits_.at(key); }

 private:
  QWidget* BuildInformation();
  QWidget* BuildOptions();
  QWidget* BuildSchedule();
  QWidget* BuildHistory();
  void TextEdited(const std::string& key, const QString& text);
  void RefreshCounters();
  void RefreshHistory();
  void RefreshPasswordProblem();
  // The field's status line: the cut note when the last edit was cut, else for the URL why
  // it cannot be submitted (the field is marked too).
  void RefreshFieldStatus(const std::string& key);
  // What fits of an edit to the field, noting a cut for its status line.
  std::string FitEdit(const std::string& key, const QString& text);

  TProjectEditor& editor_;
  TEditorKeys& keys_;
  IDialogs& dialogs_;
  const TAppState& state_;
  bool loading_ = false;

  QToolBox* panels_;
  std::map<std::string, QLineEdit*> texts_;
  std::map<std::string, QLabel*> statuses_;
  std::map<std::string, QLabel*> limits_;
  std::set<std::string> cut_;  // fields whose last edit was cut to fit
  QComboBox* category_;
  TLedCounter *titleCounter_, *descriptionCounter_, *keywordsCounter_;
  std::map<std::string, QCheckBox*> options_;
  QRadioButton *mainOnly_, *includeCustom_, *customOnly_;
  QLabel *optionsTip_, *scheduleTip_;
  QCheckBox* scheduled_;
  TDateField *startDate_, *endDate_;
  QTimeEdit* bestTime_;
  QLineEdit* daysBetween_;
  QTableWidget* history_;
  QToolButton* showPassword_ = nullptr;
  QLabel* passwordProblem_ = nullptr;
  TIndexNowBar* indexNow_ = nullptr;
};

}  // namespace qs
