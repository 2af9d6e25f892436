// The new-domain and new-project wizards: two steps, non-modal, above the main window. The
// fields hand their text to the wizard model, which validates, adds and hands off imports.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "base/langtable.h"
#include "projects/wizards.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qs {

class TIndexNowBar;

// The captions of one wizard, by language key.
struct TWizardKeys {
  const char *step1, *step2, *text1, *text2, *add, *close, *caption;
  std::array<const char*, 4> choices;  // justadd, justaddimp, addimpman, addimpauto
};

class TWizardForm : public QDialog {
  Q_OBJECT
 public:
  TWizardForm(TWizard& model, const TAppState& state, IDialogs& dialogs, TWizardKeys keys,
              QWidget* parent);

  // Opens the wizard on Step 1 (the model's opening rules), non-modal.
  void Open();
  void ApplyTable(const TLanguageTable& table);

  // Step 1 → Step 2 as the Next button does; false when validation kept Step 1.
  bool GoToStep2();
  // The Add button: true when the wizard closed.
  bool AddClicked();

  QLineEdit* Field(const char* name) const;
  QComboBox* Category() const { return category_; }
  QRadioButton* Choice(TAddChoice choice) const { return choices_[int(choice)]; }
  int CurrentStep() const;
  // Step 1's status line: which field a paste too long for it was cut in.
  QLabel* FieldStatus() const { return fieldStatus_; }
  // The IndexNow key actions; none in a wizard without them.
  TIndexNowBar* IndexNow() const { return indexNow_; }

  // Something was added (the main window shows the new lists).
  std::function<void()> OnAdded;
  // Where the window may stand (none: the available part of its screen). For tests.
  std::function<QRect()> screenRoom;

 protected:
  virtual void OpenModel() = 0;
  // The IndexNow key actions under the password field. Generate puts a new key into the
  // field (nothing is stored before Add, so it asks nothing; Undo in the field brings back
  // what it held).
  void AddIndexNowBar();
  // "Import from the site's sitemap" under the spider options: the import then reads the
  // site's sitemaps instead of following links, and the other spider options are unused.
  void AddSitemapChoice(QFormLayout* form);
  void SitemapChoiceChanged();

 private:
  void PushFields();
  void ShowFields();
  // Brings step 1 (0) or 2 (1) to the front, the window as tall as that step needs.
  void ShowStep(int index);
  // The height of the step in front at `width`: its own, or the screen's room for the window
  // when that is less (its fields then scroll).
  int StepHeight(int width) const;
  QRect ScreenRoom() const;
  // Grows the window to the step's height (a status line was shown).
  void FitHeight();
  void ChoiceChanged();
  // Keeps what fits of an edit to a field stored under `key` (its caption's language key
  // `caption`); a cut is told in the status line.
  void FitEdit(QLineEdit* edit, std::string_view key, std::string_view caption);

  TWizard& model_;
  const TAppState& state_;
  IDialogs& dialogs_;
  TWizardKeys keys_;
  QWidget* steps_[2];  // Step 1 and Step 2, one of them shown
  int step_ = 0;
  QLabel *text1_, *text2_;
  QFormLayout* fields_;  // Step 1's fields, below its line of text
  QLineEdit* url_;
  QLabel* fieldStatus_;
  QComboBox* category_;
  std::vector<std::pair<QLineEdit*, std::string TContactData::*>> contact_;
  std::array<QRadioButton*, 4> choices_{};
  QGroupBox* spider_;
  QLabel *extLabel_, *levelsLabel_, *maxLabel_;
  QCheckBox* fromSitemap_ = nullptr;
  QComboBox* extensions_;
  QLineEdit *levels_, *maxPages_;
  QCheckBox* ignoreRobots_;
  QPushButton *next_, *back_, *add_, *close1_, *close2_;
  TIndexNowBar* indexNow_ = nullptr;
};

class TNewDomain : public TWizardForm {
 public:
  TNewDomain(TNewDomainWizard& model, const TAppState& state, IDialogs& dialogs, QWidget* parent);

 protected:
  void OpenModel() override { model_.Open(); }

 private:
  TNewDomainWizard& model_;
};

class TNewProject : public TWizardForm {
 public:
  TNewProject(TNewProjectWizard& model, const TAppState& state, IDialogs& dialogs, QWidget* parent);

 protected:
  void OpenModel() override { model_.Open(); }

 private:
  TNewProjectWizard& model_;
};

}  // namespace qs
