#include "ui/wizardforms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "indexnow/indexnowkey.h"
#include "projects/contactfields.h"
#include "projects/projectfields.h"
#include "projects/projectkeys.h"
#include "ui/indexnowbar.h"
#include "ui/uierrors.h"

namespace qs {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The object name of a contact field's edit: its key, but for the last name's.
QString FieldName(const TContactField& f) {
  return f.key == "last" ? QStringLiteral("LastN") : Q(std::string(f.key));
}

// A step's fields and text, scrolled when the screen is lower than the step. It asks for the
// whole height of what it holds at the width it is given, so a step is as tall as it needs
// where there is room, and takes less when the window is given less; the step's buttons
// sit below it and stay in the window.
class TStepArea : public QScrollArea {
 public:
  explicit TStepArea(QWidget* contents) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(contents);
    // The step's own ground shows through, as it does around the buttons below.
    contents->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
  }
  QSize sizeHint() const override { return widget()->sizeHint(); }
  QSize minimumSizeHint() const override {
    // As wide as the fields with the scroll bar beside them; a few lines high.
    return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(),
            4 * fontMetrics().height()};
  }
  bool hasHeightForWidth() const override { return widget()->hasHeightForWidth(); }
  int heightForWidth(int width) const override { return widget()->heightForWidth(width); }
};

}  // namespace

TWizardForm::TWizardForm(TWizard& model, const TAppState& state, IDialogs& dialogs,
                         TWizardKeys keys, QWidget* parent)
    : QDialog(parent), model_(model), state_(state), dialogs_(dialogs), keys_(keys) {
  setModal(false);

  // ---- Step 1
  auto* step1 = new QWidget;
  auto* layout1 = new QVBoxLayout(step1);
  auto* fields1 = new QWidget;
  // The wrapped line above the fields sits in a box layout, which gives it the height of
  // all its lines at the width it has.
  auto* scrolled1 = new QVBoxLayout(fields1);
  scrolled1->setContentsMargins(QMargins());
  text1_ = new QLabel(fields1);
  text1_->setObjectName(QStringLiteral("steptext1"));
  text1_->setWordWrap(true);
  scrolled1->addWidget(text1_);
  auto* form = new QFormLayout;
  scrolled1->addLayout(form);
  scrolled1->addStretch(1);
  layout1->addWidget(new TStepArea(fields1), 1);
  fields_ = form;
  url_ = new QLineEdit(fields1);
  url_->setObjectName(QStringLiteral("urllist"));
  connect(url_, &QLineEdit::textEdited, this, [this] { FitEdit(url_, "url", "label2"); });
  auto* urlLabel = new QLabel(fields1);
  urlLabel->setObjectName(QStringLiteral("urlCaption"));
  form->addRow(urlLabel, url_);
  category_ = new QComboBox(fields1);
  category_->setObjectName(QStringLiteral("catagory"));
  category_->setEditable(true);
  category_->setInsertPolicy(QComboBox::NoInsert);
  connect(category_->lineEdit(), &QLineEdit::textEdited, this, [this] {
    FitEdit(category_->lineEdit(), "catagory", ContactFieldByKey("catagory")->caption);
  });
  auto* categoryLabel = new QLabel(fields1);
  categoryLabel->setObjectName(QStringLiteral("categoryCaption"));
  form->addRow(categoryLabel, category_);
  for (const TContactField& f : kContactFields) {
    if (f.member == &TContactData::category) continue;  // the list above
    auto* edit = new QLineEdit(fields1);
    edit->setObjectName(FieldName(f));
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit, &f] { FitEdit(edit, f.key, f.caption); });
    auto* label = new QLabel(fields1);
    label->setObjectName(FieldName(f) + QStringLiteral("Caption"));
    label->setProperty("captionKey", Q(std::string(f.caption)));
    if (FieldName(f) == QLatin1String("password")) {
      // Shown as dots unless the user asks to see it, as in the project editor.
      edit->setEchoMode(QLineEdit::Password);
      auto* show = new QToolButton(fields1);
      show->setObjectName(QStringLiteral("showpassword"));
      show->setCheckable(true);
      connect(show, &QToolButton::toggled, edit, [edit](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
      });
      auto* row = new QHBoxLayout;
      row->addWidget(edit, 1);
      row->addWidget(show);
      form->addRow(label, row);
    } else {
      form->addRow(label, edit);
    }
    contact_.emplace_back(edit, f.member);
  }
  urlLabel->setProperty("captionKey", QStringLiteral("label2"));
  categoryLabel->setProperty("captionKey", Q(std::string(ContactFieldByKey("catagory")->caption)));
  fieldStatus_ = new QLabel(fields1);
  fieldStatus_->setObjectName(QStringLiteral("fieldstatus"));
  fieldStatus_->setWordWrap(true);
  fieldStatus_->setStyleSheet(QStringLiteral("color: #b00000;"));
  fieldStatus_->hide();
  layout1->addWidget(fieldStatus_);
  auto* buttons1 = new QHBoxLayout;
  next_ = new QPushButton(step1);
  next_->setObjectName(QStringLiteral("Next"));
  close1_ = new QPushButton(step1);
  buttons1->addStretch(1);
  buttons1->addWidget(next_);
  buttons1->addWidget(close1_);
  layout1->addLayout(buttons1);
  steps_[0] = step1;

  // ---- Step 2
  auto* step2 = new QWidget;
  auto* layout2 = new QVBoxLayout(step2);
  auto* fields2 = new QWidget;
  auto* scrolled2 = new QVBoxLayout(fields2);
  scrolled2->setContentsMargins(QMargins());
  text2_ = new QLabel(fields2);
  text2_->setObjectName(QStringLiteral("steptext2"));
  text2_->setWordWrap(true);
  scrolled2->addWidget(text2_);
  auto* group = new QButtonGroup(this);
  static constexpr const char* kChoiceNames[4] = {"justadd", "justaddimp", "addimpman",
                                                  "addimpauto"};
  for (int i = 0; i < 4; ++i) {
    choices_[i] = new QRadioButton(fields2);
    choices_[i]->setObjectName(QString::fromLatin1(kChoiceNames[i]));
    group->addButton(choices_[i], i);
    scrolled2->addWidget(choices_[i]);
  }
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    model_.SetChoice(static_cast<TAddChoice>(id));
    ChoiceChanged();
  });
  spider_ = new QGroupBox(fields2);
  auto* spiderForm = new QFormLayout(spider_);
  extensions_ = new QComboBox(spider_);
  extensions_->setObjectName(QStringLiteral("extentions"));
  extensions_->setEditable(true);
  for (const char* e : {"All", ".htm", ".html", ".asp", ".php", ".cfm", ".shtml", ".shtm"})
    extensions_->addItem(QString::fromLatin1(e));
  const auto digits = QRegularExpression(QStringLiteral("[0-9]*"));
  levels_ = new QLineEdit(spider_);
  levels_->setObjectName(QStringLiteral("levelsdeep"));
  levels_->setValidator(new QRegularExpressionValidator(digits, levels_));
  maxPages_ = new QLineEdit(spider_);
  maxPages_->setObjectName(QStringLiteral("maxpages"));
  maxPages_->setValidator(new QRegularExpressionValidator(digits, maxPages_));
  extLabel_ = new QLabel(spider_);
  levelsLabel_ = new QLabel(spider_);
  maxLabel_ = new QLabel(spider_);
  spiderForm->addRow(extLabel_, extensions_);
  spiderForm->addRow(levelsLabel_, levels_);
  spiderForm->addRow(maxLabel_, maxPages_);
  // Off by default: a site owner crawling their own site may pass over its robots.txt.
  ignoreRobots_ = new QCheckBox(spider_);
  ignoreRobots_->setObjectName(QStringLiteral("ignorerobots"));
  spiderForm->addRow(QString(), ignoreRobots_);
  AddSitemapChoice(spiderForm);
  // A change is in the shared options at once.
  connect(extensions_, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { model_.SpiderOptions().extensions = t.toStdString(); });
  connect(levels_, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.SpiderOptions().levelsDeep = t.toStdString(); });
  connect(maxPages_, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.SpiderOptions().maxPages = t.toStdString(); });
  connect(ignoreRobots_, &QCheckBox::toggled, this,
          [this](bool on) { model_.SpiderOptions().ignoreRobots = on; });
  scrolled2->addWidget(spider_);
  scrolled2->addStretch(1);  // room the window has beyond the step's own goes below it
  layout2->addWidget(new TStepArea(fields2), 1);
  auto* buttons2 = new QHBoxLayout;
  back_ = new QPushButton(step2);
  back_->setObjectName(QStringLiteral("Back"));
  add_ = new QPushButton(step2);
  add_->setObjectName(QStringLiteral("Add"));
  close2_ = new QPushButton(step2);
  buttons2->addWidget(back_);
  buttons2->addStretch(1);
  buttons2->addWidget(add_);
  buttons2->addWidget(close2_);
  layout2->addLayout(buttons2);
  steps_[1] = step2;

  auto* top = new QVBoxLayout(this);
  top->addWidget(steps_[0]);
  top->addWidget(steps_[1]);
  connect(next_, &QPushButton::clicked, this, [this] { GoToStep2(); });
  connect(back_, &QPushButton::clicked, this, [this] { ShowStep(0); });
  connect(add_, &QPushButton::clicked, this, [this] { AddClicked(); });
  connect(close1_, &QPushButton::clicked, this, &QDialog::close);
  connect(close2_, &QPushButton::clicked, this, &QDialog::close);
}

void TWizardForm::AddSitemapChoice(QFormLayout* form) {
  fromSitemap_ = new QCheckBox(spider_);
  fromSitemap_->setObjectName(QStringLiteral("fromsitemap"));
  form->addRow(fromSitemap_);
  connect(fromSitemap_, &QCheckBox::toggled, this, [this](bool checked) {
    model_.SpiderOptions().fromSitemap = checked;
    SitemapChoiceChanged();
  });
}

void TWizardForm::SitemapChoiceChanged() {
  const bool fromSitemap = fromSitemap_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{extensions_, levels_, maxPages_, extLabel_,
                                                    levelsLabel_, maxLabel_})
    w->setEnabled(!fromSitemap);
}

void TWizardForm::AddIndexNowBar() {
  QLineEdit* password = Field("password");
  QFormLayout* form = fields_;
  // The row of the password (with its Show button beside it).
  int row = 0;
  for (int r = 0; r < form->rowCount(); ++r)
    if (QLayoutItem* item = form->itemAt(r, QFormLayout::FieldRole))
      if (item->widget() == password || (item->layout() && item->layout()->indexOf(password) >= 0))
        row = r;
  indexNow_ = new TIndexNowBar(state_, dialogs_, password->parentWidget());
  indexNow_->key = [password] { return password->text().toStdString(); };
  indexNow_->siteUrl = [this] { return url_->text().toStdString(); };
  indexNow_->generate = [this, password] {
    // A new key is shown: it is what goes into the key file.
    if (auto* show = findChild<QToolButton*>(QStringLiteral("showpassword")))
      show->setChecked(true);
    password->selectAll();
    password->insert(Q(GenerateIndexNowKey()));
  };
  form->insertRow(row + 1, QString(), indexNow_);
}

QLineEdit* TWizardForm::Field(const char* name) const {
  return findChild<QLineEdit*>(QString::fromLatin1(name));
}

int TWizardForm::CurrentStep() const {
  return step_ + 1;
}

void TWizardForm::Open() {
  OpenModel();
  category_->clear();
  for (const std::string& c : state_.categories) category_->addItem(Q(c));
  ShowFields();
  ShowStep(0);
  show();
  raise();
  activateWindow();
}

void TWizardForm::ShowFields() {
  url_->setText(Q(model_.Url()));
  const TContactData& c = model_.Contact();
  category_->setEditText(Q(c.category));
  for (auto& [edit, member] : contact_) edit->setText(Q(c.*member));
  choices_[int(model_.Choice())]->setChecked(true);
  const TSpiderOptions& o = model_.SpiderOptions();
  extensions_->setEditText(Q(o.extensions));
  levels_->setText(Q(o.levelsDeep));
  maxPages_->setText(Q(o.maxPages));
  ignoreRobots_->setChecked(o.ignoreRobots);
  fromSitemap_->setChecked(o.fromSitemap);
  SitemapChoiceChanged();
  ChoiceChanged();
}

void TWizardForm::PushFields() {
  model_.SetUrl(url_->text().toStdString());
  TContactData c;
  c.category = category_->currentText().toStdString();
  for (auto& [edit, member] : contact_) c.*member = edit->text().toStdString();
  model_.SetContact(std::move(c));
}

void TWizardForm::FitEdit(QLineEdit* edit, std::string_view key, std::string_view caption) {
  const std::string typed = edit->text().toStdString();
  const std::string value = TProjectFields::Fitted(key, typed);
  if (value.size() == typed.size()) {
    if (fieldStatus_->property("fieldKey").toString() == Q(std::string(key))) fieldStatus_->hide();
    return;
  }
  // Too long for the stored line (a paste): the field keeps what fits and says so.
  edit->setText(Q(value));
  std::string name = state_.languageTable.Lookup(caption);
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  fieldStatus_->setText(Q(name + ": " + state_.languageTable.Lookup("fieldcut") + " " +
                          std::to_string(TProjectFields::MaxLength(key))));
  fieldStatus_->setProperty("fieldKey", Q(std::string(key)));
  fieldStatus_->show();
  FitHeight();
}

void TWizardForm::ChoiceChanged() {
  spider_->setEnabled(model_.SpiderOptionsEnabled());
}

void TWizardForm::ShowStep(int index) {
  // One step shown, the other hidden, so the window is as tall as the step in front needs
  // (a stacked widget would ask for the height of the taller one, wrapped text and all).
  // A step brought to the front takes the keyboard at its first control (the URL, or the
  // chosen way to add), before the other step, holding the focus, is hidden; a Step 1 kept
  // in front by its checks leaves the focus where it was.
  const bool changed = step_ != index || !isVisible();
  step_ = index;
  steps_[index]->show();
  if (changed) {
    QWidget* first = url_;
    if (index == 1)
      for (QRadioButton* choice : choices_)
        if (choice->isChecked()) first = choice;
    first->setFocus(Qt::OtherFocusReason);
  }
  steps_[1 - index]->hide();
  layout()->activate();
  // The width the user gave it stays; a window not shown yet takes the width it asks for.
  const int wide = isVisible() ? qMax(width(), minimumSizeHint().width()) : sizeHint().width();
  resize(wide, StepHeight(wide));
  // A step wider than the one before stays on the screen rather than growing off its edge.
  if (const QRect room = ScreenRoom(); isVisible() && !room.isEmpty()) {
    QRect frame = frameGeometry();
    if (frame.right() > room.right()) frame.moveRight(room.right());
    if (frame.bottom() > room.bottom()) frame.moveBottom(room.bottom());
    frame.moveTopLeft(QPoint(qMax(frame.left(), room.left()), qMax(frame.top(), room.top())));
    move(frame.topLeft());
  }
}

QRect TWizardForm::ScreenRoom() const {
  if (screenRoom) return screenRoom();
  return screen() ? screen()->availableGeometry() : QRect();
}

int TWizardForm::StepHeight(int width) const {
  const int wanted = hasHeightForWidth() ? qMax(heightForWidth(width), minimumSizeHint().height())
                                         : sizeHint().height();
  const QRect room = ScreenRoom();
  if (room.isEmpty()) return wanted;
  // The window frame's title and borders: as the window manager drew them, or before the
  // first showing as the style draws a title bar.
  int frame = frameGeometry().height() - geometry().height();
  if (!isVisible() || frame <= 0)
    frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
            2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  // A step taller than the screen scrolls its fields; its buttons stay on the screen.
  return qMax(qMin(wanted, room.height() - frame), minimumSizeHint().height());
}

void TWizardForm::FitHeight() {
  const int wanted = StepHeight(width());
  if (height() < wanted) resize(width(), wanted);
}

bool TWizardForm::GoToStep2() {
  PushFields();
  const bool left = model_.LeaveStep1();
  url_->setText(Q(model_.Url()));  // a bare host name got its http://
  if (!left) {
    ShowStep(0);
    return false;
  }
  ShowStep(1);
  return true;
}

bool TWizardForm::AddClicked() {
  bool closed = false;
  Guarded(dialogs_, [&] { closed = model_.Add(); });
  if (OnAdded) OnAdded();
  if (closed) close();
  return closed;
}

void TWizardForm::ApplyTable(const TLanguageTable& table) {
  auto t = [&](const char* key) { return Q(table.Lookup(key)); };
  setWindowTitle(t(keys_.caption));
  text1_->setText(t(keys_.text1));
  text2_->setText(t(keys_.text2));
  next_->setText(t(keys_.step2));
  back_->setText(t(keys_.step1));
  add_->setText(t(keys_.add));
  close1_->setText(t(keys_.close));
  close2_->setText(t(keys_.close));
  for (int i = 0; i < 4; ++i) choices_[i]->setText(t(keys_.choices[i]));
  spider_->setTitle(t("28"));
  extLabel_->setText(t("25"));
  levelsLabel_->setText(t("26"));
  maxLabel_->setText(t("27"));
  ignoreRobots_->setText(t("ignorerobots"));
  fromSitemap_->setText(t("smfromsitemap"));
  if (indexNow_) indexNow_->ApplyTable(table);
  for (QLabel* label : findChildren<QLabel*>())
    if (const QVariant key = label->property("captionKey"); key.isValid())
      label->setText(Q(table.Lookup(key.toString().toStdString())));
}

TNewDomain::TNewDomain(TNewDomainWizard& model, const TAppState& state, IDialogs& dialogs,
                       QWidget* parent)
    : TWizardForm(model, state, dialogs,
                  {"17", "18", "19", "20", "29", "30", "31", {"21", "22", "23", "24"}}, parent),
      model_(model) {
  setObjectName(QStringLiteral("NewDomain"));
  AddIndexNowBar();
}

TNewProject::TNewProject(TNewProjectWizard& model, const TAppState& state, IDialogs& dialogs,
                         QWidget* parent)
    : TWizardForm(model, state, dialogs,
                  {"95", "96", "98", "99", "104", "105", "97", {"102", "103", "101", "100"}},
                  parent),
      model_(model) {
  setObjectName(QStringLiteral("NewProject"));
}

}  // namespace qs
