#include "ui/optionsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/accessiblenames.h"
#include "ui/filedialogs.h"
#include "ui/keyactivation.h"
#include "ui/numberspinbox.h"
#include "ui/uierrors.h"

namespace qs {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

TOptionsForm::TOptionsForm(TConnectionSettings& settings, IDialogs& dialogs, QWidget* parent)
    : QDialog(parent), settings_(settings), dialogs_(dialogs) {
  setObjectName(QStringLiteral("OptionsForm"));
  panels_ = new QTabWidget(this);
  panels_->addTab(BuildProxy(), QString());
  panels_->addTab(BuildTimeouts(), QString());
  panels_->addTab(BuildDialup(), QString());
  panels_->addTab(BuildLanguage(), QString());
  panels_->addTab(BuildRankKeys(), QString());
  // Every panel's caption shows: the window is as wide as its tabs need.
  panels_->setUsesScrollButtons(false);
  // Return in a field presses the open panel's Apply (Close where it has none), never the
  // certificates file's Browse, which a dialog would otherwise take as its first default.
  auto chooseDefault = [this](int index) {
    QWidget* page = panels_->widget(index);
    if (!page) return;
    auto* b = page->findChild<QPushButton*>(QStringLiteral("Apply"));
    if (!b) b = page->findChild<QPushButton*>(QStringLiteral("Close"));
    if (b) b->setDefault(true);
  };
  connect(panels_, &QTabWidget::currentChanged, this, chooseDefault);
  chooseDefault(panels_->currentIndex());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panels_);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
}

namespace {

QHBoxLayout* ApplyClose(QWidget* parent, std::vector<QPushButton*>& applies,
                        std::vector<QPushButton*>& closes, bool withApply) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  if (withApply) {
    auto* apply = new QPushButton(parent);
    apply->setObjectName(QStringLiteral("Apply"));
    applies.push_back(apply);
    row->addWidget(apply);
  }
  auto* close = new QPushButton(parent);
  close->setObjectName(QStringLiteral("Close"));
  closes.push_back(close);
  row->addWidget(close);
  return row;
}

}  // namespace

QWidget* TOptionsForm::BuildProxy() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  proxyTip_ = new QLabel(page);
  proxyTip_->setWordWrap(true);
  form->addRow(proxyTip_);
  behind_ = new QRadioButton(page);
  behind_->setObjectName(QStringLiteral("behindProxy"));
  notBehind_ = new QRadioButton(page);
  notBehind_->setObjectName(QStringLiteral("notBehindProxy"));
  form->addRow(behind_);
  form->addRow(notBehind_);
  host_ = new QLineEdit(page);
  port_ = new QLineEdit(page);
  user_ = new QLineEdit(page);
  password_ = new QLineEdit(page);
  host_->setObjectName(QStringLiteral("ProxyHost"));
  port_->setObjectName(QStringLiteral("ProxyPort"));
  user_->setObjectName(QStringLiteral("ProxyUsername"));
  password_->setObjectName(QStringLiteral("ProxyPassword"));
  password_->setEchoMode(QLineEdit::Password);
  hostLabel_ = new QLabel(page);
  portLabel_ = new QLabel(page);
  userLabel_ = new QLabel(page);
  passwordLabel_ = new QLabel(page);
  form->addRow(hostLabel_, host_);
  form->addRow(portLabel_, port_);
  form->addRow(userLabel_, user_);
  form->addRow(passwordLabel_, password_);
  caFileTip_ = new QLabel(page);
  caFileTip_->setWordWrap(true);
  form->addRow(caFileTip_);
  caFile_ = new QLineEdit(page);
  caFile_->setObjectName(QStringLiteral("CaFile"));
  browseCaFile_ = new QPushButton(page);
  browseCaFile_->setObjectName(QStringLiteral("BrowseCaFile"));
  browseCaFile_->setAutoDefault(false);
  auto* caRow = new QHBoxLayout;
  caRow->addWidget(caFile_, 1);
  caRow->addWidget(browseCaFile_);
  caFileLabel_ = new QLabel(page);
  form->addRow(caFileLabel_, caRow);
  BrowseCaFile = [this](const std::string& current) {
    // Beside the file the field names; else where a file was last chosen here, or the home
    // folder: never the folder the program was started from.
    const QFileInfo named(Q(current));
    const QString start = !current.empty() && named.absoluteDir().exists()
                              ? named.absoluteFilePath()
                              : DialogStartFolder(QStringLiteral("CaFile"));
    const QString chosen = QFileDialog::getOpenFileName(this, caFileLabel_->text(), start,
                                                        QStringLiteral("PEM (*.pem *.crt);;* (*)"));
    RememberDialogFile(QStringLiteral("CaFile"), chosen);
    return chosen.toStdString();
  };
  connect(browseCaFile_, &QPushButton::clicked, this, [this] {
    const std::string chosen = BrowseCaFile ? BrowseCaFile(caFile_->text().toStdString()) : "";
    if (!chosen.empty()) caFile_->setText(Q(chosen));
  });
  form->addRow(ApplyClose(page, applyButtons_, closeButtons_, true));
  connect(applyButtons_.back(), &QPushButton::clicked, this, &TOptionsForm::ApplyProxy);
  connect(closeButtons_.back(), &QPushButton::clicked, this, &QDialog::close);
  return page;
}

QWidget* TOptionsForm::BuildTimeouts() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  timeoutsTip_ = new QLabel(page);
  timeoutsTip_->setWordWrap(true);
  form->addRow(timeoutsTip_);
  // The run reads the fields' values each time; only Apply stores them.
  timeout_ = new TNumberSpinBox(settings_.Timeout(), page);
  timeout_->setObjectName(QStringLiteral("Timeout"));
  ports_ = new TNumberSpinBox(settings_.Ports(), page);
  ports_->setObjectName(QStringLiteral("Ports"));
  timeoutLabel_ = new QLabel(page);
  portsLabel_ = new QLabel(page);
  form->addRow(timeoutLabel_, timeout_);
  form->addRow(portsLabel_, ports_);
  form->addRow(ApplyClose(page, applyButtons_, closeButtons_, true));
  connect(applyButtons_.back(), &QPushButton::clicked, this,
          [this] { Guarded(dialogs_, [&] { settings_.ApplyTimeoutsPorts(); }); });
  connect(closeButtons_.back(), &QPushButton::clicked, this, &QDialog::close);
  return page;
}

QWidget* TOptionsForm::BuildDialup() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  dialupTip_ = new QLabel(page);
  dialupTip_->setWordWrap(true);
  layout->addWidget(dialupTip_);
  connectionOptions_ = new QLabel(page);
  layout->addWidget(connectionOptions_);
  onDemand_ = new QCheckBox(page);
  onDemand_->setObjectName(QStringLiteral("OnDemand"));
  conPrompt_ = new QCheckBox(page);
  conPrompt_->setObjectName(QStringLiteral("ConPrompt"));
  hangUp_ = new QCheckBox(QStringLiteral("Hangup when finished"), page);
  hangUp_->setObjectName(QStringLiteral("HangUp"));
  layout->addWidget(onDemand_);
  layout->addWidget(conPrompt_);
  layout->addWidget(hangUp_);
  connect(onDemand_, &QCheckBox::clicked, this,
          [this](bool c) { Guarded(dialogs_, [&] { settings_.ClickOnDemand(c); }); });
  connect(conPrompt_, &QCheckBox::clicked, this,
          [this](bool c) { Guarded(dialogs_, [&] { settings_.ClickConPrompt(c); }); });
  connect(hangUp_, &QCheckBox::clicked, this,
          [this](bool c) { Guarded(dialogs_, [&] { settings_.ClickHangUp(c); }); });
  layout->addStretch(1);
  layout->addLayout(ApplyClose(page, applyButtons_, closeButtons_, false));
  connect(closeButtons_.back(), &QPushButton::clicked, this, &QDialog::close);
  return page;
}

QWidget* TOptionsForm::BuildLanguage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("LanguagePanel"));
  auto* layout = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  languageLabel_ = new QLabel(page);
  language_ = new QComboBox(page);
  language_->setObjectName(QStringLiteral("Language"));
  languageLabel_->setBuddy(language_);
  row->addWidget(languageLabel_);
  row->addWidget(language_, 1);
  layout->addLayout(row);
  layout->addStretch(1);
  layout->addLayout(ApplyClose(page, applyButtons_, closeButtons_, true));
  connect(applyButtons_.back(), &QPushButton::clicked, this, [this] {
    if (OnLanguageChosen) OnLanguageChosen(language_->currentData().toString().toStdString());
  });
  connect(closeButtons_.back(), &QPushButton::clicked, this, &QDialog::close);
  return page;
}

QWidget* TOptionsForm::BuildRankKeys() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("RankKeysPanel"));
  auto* layout = new QVBoxLayout(page);
  keysTip_ = new QLabel(page);
  keysTip_->setWordWrap(true);
  layout->addWidget(keysTip_);
  noKeys_ = new QLabel(page);
  noKeys_->setObjectName(QStringLiteral("RankKeysNone"));
  layout->addWidget(noKeys_);
  keysForm_ = new QFormLayout;
  layout->addLayout(keysForm_);
  layout->addStretch(1);
  layout->addLayout(ApplyClose(page, applyButtons_, closeButtons_, true));
  connect(applyButtons_.back(), &QPushButton::clicked, this, [this] {
    std::vector<TRankKeyEntry> entries;
    for (size_t i = 0; i < keyFields_.size(); ++i)
      entries.push_back({keyEngines_[i], keyFields_[i]->text().toStdString()});
    if (OnRankKeysApplied) OnRankKeysApplied(entries);
  });
  connect(closeButtons_.back(), &QPushButton::clicked, this, &QDialog::close);
  return page;
}

void TOptionsForm::ShowRankKeys(const std::vector<TRankKeyEntry>& entries) {
  while (keysForm_->rowCount() > 0) keysForm_->removeRow(0);
  keyEngines_.clear();
  keyFields_.clear();
  for (const TRankKeyEntry& e : entries) {
    auto* field = new QLineEdit(Q(e.key));
    field->setObjectName(QStringLiteral("RankKey_") + Q(e.engine));
    // A key is a secret: shown as dots, like the proxy password.
    field->setEchoMode(QLineEdit::Password);
    keysForm_->addRow(Q(e.engine) + QStringLiteral(":"), field);
    keyEngines_.push_back(e.engine);
    keyFields_.push_back(field);
  }
  noKeys_->setVisible(entries.empty());
}

void TOptionsForm::ShowLanguages(const std::vector<TLanguageOffer>& offers,
                                 const std::string& current) {
  language_->clear();
  for (const TLanguageOffer& offer : offers) language_->addItem(Q(offer.name), Q(offer.choice));
  const int i = language_->findData(Q(current));
  language_->setCurrentIndex(i < 0 ? 0 : i);
}

void TOptionsForm::ReadSettings() {
  Guarded(dialogs_, [&] {
    settings_.ReadTimeoutsPorts();
    timeout_->setValue(settings_.Timeout().Value());
    ports_->setValue(settings_.Ports().Value());
    const TConnectionSettings::TDialup d = settings_.ReadDialup();
    onDemand_->setChecked(d.onDemand);
    conPrompt_->setChecked(d.conPrompt);
    hangUp_->setChecked(d.hangUp);
  });
}

void TOptionsForm::ShowProxyPanel() {
  const TProxyPanel& p = settings_.ProxyPanel();
  host_->setText(Q(p.fields.host));
  port_->setText(Q(p.fields.port));
  user_->setText(Q(p.fields.username));
  password_->setText(Q(p.fields.password));
  caFile_->setText(Q(p.caFile));
  (p.behindProxy ? behind_ : notBehind_)->setChecked(true);
}

void TOptionsForm::ApplyProxy() {
  TProxyPanel typed;
  typed.fields = {host_->text().toStdString(), port_->text().toStdString(),
                  user_->text().toStdString(), password_->text().toStdString()};
  typed.behindProxy = behind_->isChecked();
  typed.caFile = caFile_->text().toStdString();
  // A value that cannot work is refused before anything is written; the fields keep what
  // was typed, so that it can be put right.
  const std::string problem = TConnectionSettings::ValidateProxyPanel(typed, table_);
  if (!problem.empty()) {
    dialogs_.Message(problem, TMsgDlgType::Error);
    return;
  }
  settings_.EditProxyPanel() = typed;
  TProxyValues applied;
  if (!Guarded(dialogs_, [&] { applied = settings_.ApplyProxyPanel(); })) return;
  ShowProxyPanel();
  if (OnProxyApplied) OnProxyApplied(applied);
}

void TOptionsForm::OpenPanel(TOptionsPanel panel) {
  panels_->setCurrentIndex(int(panel));
  show();
  raise();
  activateWindow();
  // The keyboard starts in the panel the command named, not on its tab.
  FocusFirstControl(panels_->currentWidget());
}

void TOptionsForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The wrapped explanations take the lines they need at their width, never fewer (the
  // panels' stack does not pass heights for widths up): each holds its height as its
  // minimum, and the window grows with them. Once the layout has given the new widths.
  QMetaObject::invokeMethod(
      this,
      [this] {
        for (QLabel* label : findChildren<QLabel*>()) {
          if (!label->wordWrap() || !label->isVisible()) continue;
          const int needed = label->heightForWidth(label->width());
          if (needed > 0 && needed != label->minimumHeight()) label->setMinimumHeight(needed);
        }
      },
      Qt::QueuedConnection);
}

TOptionsPanel TOptionsForm::OpenedPanel() const {
  return static_cast<TOptionsPanel>(panels_->currentIndex());
}

void TOptionsForm::ApplyTable(const TLanguageTable& table) {
  table_ = table;
  auto t = [&](const char* key) { return Q(table.Lookup(key)); };
  setWindowTitle(t("53"));
  SetAccessibleName(panels_, t("53"));
  panels_->setTabText(0, t("309"));
  panels_->setTabText(1, t("310"));
  panels_->setTabText(2, t("311"));
  panels_->setTabText(3, t("optlanguage"));
  panels_->setTabText(4, t("rankkeys"));
  keysTip_->setText(t("rankkeystip"));
  noKeys_->setText(t("rankkeysnone"));
  languageLabel_->setText(t("optlanguage") + QStringLiteral(":"));
  proxyTip_->setText(t("323"));
  behind_->setText(t("324"));
  notBehind_->setText(t("325"));
  hostLabel_->setText(t("326"));
  portLabel_->setText(t("327"));
  userLabel_->setText(t("328"));
  passwordLabel_->setText(t("329"));
  caFileTip_->setText(t("425"));
  caFileLabel_->setText(t("423"));
  browseCaFile_->setText(t("424"));
  timeoutsTip_->setText(t("330"));
  timeoutLabel_->setText(t("331"));
  portsLabel_->setText(t("332"));
  dialupTip_->setText(t("312"));
  connectionOptions_->setText(t("313"));
  onDemand_->setText(t("314"));
  conPrompt_->setText(t("315"));
  hangUp_->setText(t("316"));
  for (QPushButton* b : applyButtons_) b->setText(t("333"));
  for (QPushButton* b : closeButtons_) b->setText(t("30"));
  adjustSize();
  KeepOnScreen();
}

void TOptionsForm::KeepOnScreen() {
  if (!isVisible() || !screen()) return;
  const QRect area = screen()->availableGeometry();
  const QRect frame = frameGeometry();
  const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
  const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
  if (x != frame.left() || y != frame.top())
    move(pos() + QPoint(x - frame.left(), y - frame.top()));
}

}  // namespace qs
