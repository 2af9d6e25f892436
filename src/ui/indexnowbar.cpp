#include "ui/indexnowbar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/filedialogs.h"
#include "ui/uierrors.h"

namespace qs {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

TIndexNowBar::TIndexNowBar(const TAppState& state, IDialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), actions_(state.folder, state.languageTable) {
  setObjectName(QStringLiteral("IndexNowBar"));
  caption_ = new QLabel(this);
  generate_ = new QPushButton(this);
  generate_->setObjectName(QStringLiteral("indexnowgenerate"));
  save_ = new QPushButton(this);
  save_->setObjectName(QStringLiteral("indexnowsavefile"));
  check_ = new QPushButton(this);
  check_->setObjectName(QStringLiteral("indexnowcheck"));
  for (QPushButton* b : {generate_, save_, check_}) b->setAutoDefault(false);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("indexnowstatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(caption_);
  buttons->addWidget(generate_);
  buttons->addWidget(save_);
  buttons->addWidget(check_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(buttons);
  layout->addWidget(status_);

  // The dialog opens where the last key file went, or in the user's home folder, never in
  // the program's working folder.
  pickSavePath = [this](const QString& proposed) {
    const QString name = QStringLiteral("IndexNowKeyFile");
    const QString chosen = QFileDialog::getSaveFileName(
        this, save_->text().remove(QLatin1Char('&')),
        QDir(DialogStartFolder(name)).filePath(proposed), QStringLiteral("Text (*.txt)"));
    RememberDialogFile(name, chosen);
    return chosen;
  };
  connect(generate_, &QPushButton::clicked, this, [this] {
    if (generate) Guarded(dialogs_, generate);
  });
  connect(save_, &QPushButton::clicked, this, [this] { SaveKeyFile(); });
  connect(check_, &QPushButton::clicked, this, [this] { Check(); });
  listeners_ +=
      actions_.OnChecked.Subscribe([this](const TKeyFileCheck& result, const TKeyStatus& status) {
        check_->setEnabled(true);
        if (refocusCheck_ && QApplication::focusWidget() == focusMovedTo_.data())
          check_->setFocus(Qt::OtherFocusReason);
        refocusCheck_ = false;
        ShowStatus(status.text, status.problem);
        if (OnChecked) OnChecked(result);
      });
}

void TIndexNowBar::ApplyTable(const TLanguageTable& table) {
  caption_->setText(Q(table.Lookup("indexnowkey")));
  generate_->setText(Q(table.Lookup("indexnowgenerate")));
  save_->setText(Q(table.Lookup("indexnowsavefile")));
  check_->setText(Q(table.Lookup("indexnowcheck")));
}

void TIndexNowBar::ShowStatus(const std::string& text, bool problem) {
  status_->setText(Q(text));
  status_->setStyleSheet(problem ? QStringLiteral("color: #b00000;") : QString());
  status_->setVisible(!text.empty());
}

void TIndexNowBar::SaveKeyFile() {
  TKeyStatus status;
  if (!Guarded(dialogs_, [&] {
        status = actions_.Save(key ? key() : std::string(), [this](const std::string& name) {
          return pickSavePath(Q(name)).toStdString();
        });
      }))
    return;
  if (!status.text.empty()) ShowStatus(status.text, status.problem);
}

void TIndexNowBar::Check() {
  TKeyStatus status;
  if (!Guarded(dialogs_, [&] {
        status = actions_.PrepareSiteCheck(key ? key() : std::string(),
                                           siteUrl ? siteUrl() : std::string());
      }))
    return;
  ShowStatus(status.text, status.problem);
  if (status.problem) return;
  // Disabling the focused button hands the focus on to the next field, its text selected, where
  // the next key typed would replace it. The focus comes back when the check ends, unless the
  // user has gone somewhere else meanwhile.
  refocusCheck_ = check_->hasFocus();
  check_->setEnabled(false);
  focusMovedTo_ = QApplication::focusWidget();
  actions_.StartCheck();
}

}  // namespace qs
