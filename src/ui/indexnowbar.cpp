#include "ui/indexnowbar.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "indexnow/indexnowkey.h"
#include "net/connectionsettings.h"
#include "base/filesystem.h"
#include "ui/uierrors.h"

namespace qs {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TIndexNowBar::TIndexNowBar(const TAppState& state, IDialogs& dialogs, QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs) {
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

  // The dialog opens in the user's home folder, not in the program's working folder.
  pickSavePath = [this](const QString& proposed) {
    return QFileDialog::getSaveFileName(this, save_->text().remove(QLatin1Char('&')),
                                        QDir::home().filePath(proposed),
                                        QStringLiteral("Text (*.txt)"));
  };
  connect(generate_, &QPushButton::clicked, this, [this] {
    if (generate) Guarded(dialogs_, generate);
  });
  connect(save_, &QPushButton::clicked, this, [this] { SaveKeyFile(); });
  connect(check_, &QPushButton::clicked, this, [this] { Check(); });
  listeners_ += checker_.OnDone.Subscribe([this](const TKeyFileCheck& result) {
    check_->setEnabled(true);
    if (refocusCheck_ && QApplication::focusWidget() == focusMovedTo_.data())
      check_->setFocus(Qt::OtherFocusReason);
    refocusCheck_ = false;
    ShowStatus(KeyFileCheckText(result, state_.languageTable),
               result.state != TKeyFileState::Found);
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
  const std::string k = key ? key() : std::string();
  if (const std::string problem = IndexNowKeyProblem(k, state_.languageTable); !problem.empty()) {
    ShowStatus(problem, true);
    return;
  }
  const QString path = pickSavePath(Q(IndexNowKeyFileName(k)));
  if (path.isEmpty()) return;
  if (Guarded(dialogs_, [&] { WriteFileAtomically(path.toStdString(), IndexNowKeyFileText(k)); }))
    ShowStatus(state_.languageTable.Lookup("indexnowsaved") + " " + path.toStdString(), false);
}

void TIndexNowBar::Check() {
  const std::string k = key ? key() : std::string();
  if (const std::string problem = IndexNowKeyProblem(k, state_.languageTable); !problem.empty()) {
    ShowStatus(problem, true);
    return;
  }
  const std::string host = SiteHostOf(siteUrl ? siteUrl() : std::string());
  if (host.empty()) {
    ShowStatus(state_.languageTable.Lookup("indexnownosite"), true);
    return;
  }
  TProxyValues proxy;
  if (!Guarded(dialogs_, [&] { proxy = TConnectionSettings(state_.folder).ReadProxy(); })) return;
  ShowStatus(state_.languageTable.Lookup("indexnowchecking") + " https://" + host + "/" +
                 IndexNowKeyFileName(k),
             false);
  // Disabling the focused button hands the focus on to the next field, its text selected, where
  // the next key typed would replace it. The focus comes back when the check ends, unless the
  // user has gone somewhere else meanwhile.
  refocusCheck_ = check_->hasFocus();
  check_->setEnabled(false);
  focusMovedTo_ = QApplication::focusWidget();
  checker_.Start(host, k, proxy);
}

}  // namespace qs
