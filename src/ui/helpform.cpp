#include "ui/helpform.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "app/windowtexts.h"
#include "store/settings.h"
#include "ui/accessiblenames.h"
#include "ui/windowplace.h"

namespace qs {

THelpForm::THelpForm(const TAppFolder& folder, IDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      helpFolder_(kHelpFolder),
      folder_(folder) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(QStringLiteral("Help"));
  view_ = new QTextBrowser(this);
  view_->setOpenExternalLinks(true);
  view_->setSearchPaths({QString::fromStdString(folder_.Path(kHelpFolder))});
  setCentralWidget(view_);
  // Escape closes the window, as it does a dialog.
  auto* close = new QAction(this);
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
  topics_ = menuBar()->addMenu(QStringLiteral("&Topics"));
  topics_->setObjectName(QStringLiteral("HelpTopics"));
  for (const THelpTopic& topic : kHelpTopics) {
    const std::string file(topic.file);
    topics_->addAction(QString::fromUtf8(topic.title.data(), int(topic.title.size())), this,
                       [this, file] { ShowTopic(file); });
  }
  place_ = new TWindowPlace(*this, folder_, setting::kHelpGeometry, dialogs);
}

void THelpForm::ApplyTable(const TLanguageTable& table) {
  helpFolder_ = HelpFolder(table);
  view_->setSearchPaths({QString::fromStdString(folder_.Path(helpFolder_))});
  // The page shown, in the new language.
  if (!view_->source().isEmpty()) {
    const std::string shown = CurrentFile().toStdString();
    view_->setSource(QUrl::fromLocalFile(QString::fromStdString(PagePath(shown))));
  }
  std::vector<std::string> captions;
  for (const THelpTopic& topic : kHelpTopics) {
    std::string caption = table.Lookup(topic.key);
    captions.push_back(caption.empty() ? std::string(topic.title) : caption);
  }
  captions = WithMnemonics(captions);
  const QList<QAction*> actions = topics_->actions();
  for (qsizetype i = 0; i < actions.size() && i < qsizetype(captions.size()); ++i)
    actions[i]->setText(QString::fromStdString(captions[size_t(i)]));
  const std::string help = table.Lookup("54");
  if (!help.empty()) {
    setWindowTitle(QString::fromStdString(help));
    SetAccessibleName(view_, QString::fromStdString(help));
    topics_->setTitle(QString::fromStdString(WithMnemonics({help})[0]));
  }
}

std::string THelpForm::PagePath(const std::string& file) const {
  // A language whose pages are not all written yet shows the others in English.
  const std::string translated = folder_.Path(helpFolder_) + file;
  if (QFileInfo::exists(QString::fromStdString(translated))) return translated;
  return folder_.Path(kHelpFolder) + file;
}

void THelpForm::ShowTopic(const std::string& file) {
  view_->setSource(QUrl::fromLocalFile(QString::fromStdString(PagePath(file))));
  if (!isVisible()) {
    // Maximised until the user gives it a size of their own.
    if (place_->Restore())
      show();
    else
      showMaximized();
    place_->Settled();
  }
  raise();
  activateWindow();
}

void THelpForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (isVisible()) place_->Changed();
}

void THelpForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (isVisible()) place_->Changed();
}

QString THelpForm::CurrentFile() const {
  return view_->source().fileName();
}

}  // namespace qs
