#include "ui/maintray.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <utility>

#include "schedule/trayanimation.h"

namespace qs {

namespace {

QIcon FrameIcon(const TAppFolder& folder, int frame, bool scheduledLook) {
  return QIcon(
      QString::fromStdString(folder.Path(TTrayAnimation::FrameFile(frame, scheduledLook))));
}

}  // namespace

TMainTray::TMainTray(QMainWindow& window, const TAppFolder& folder,
                     std::function<bool()> trayAvailable)
    : QObject(&window), window_(window), folder_(folder), trayAvailable_(std::move(trayAvailable)) {
  if (!trayAvailable_) trayAvailable_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  icon_ = new QSystemTrayIcon(FrameIcon(folder_, 0, false), this);
  menu_ = new QMenu(&window_);
  menu_->setObjectName(QStringLiteral("TrayMenu"));
  open_ = menu_->addAction(QString(), this, &TMainTray::BringBack);
  open_->setObjectName(QStringLiteral("TrayOpen"));
  icon_->setContextMenu(menu_);
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::DoubleClick || r == QSystemTrayIcon::Trigger) BringBack();
  });
}

void TMainTray::Show(bool shown) {
  icon_->setVisible(shown);
}

void TMainTray::SetFrame(int frame, bool scheduledLook) {
  frame_ = frame;
  icon_->setIcon(FrameIcon(folder_, frame, scheduledLook));
}

void TMainTray::SetProgress(const QString& title, const QString& progress) {
  icon_->setToolTip(progress.isEmpty() ? title : title + QLatin1Char('\n') + progress);
}

void TMainTray::StepAside() {
  window_.showMinimized();
  if (trayAvailable_()) window_.hide();
}

void TMainTray::BringBack() {
  window_.showNormal();
  window_.raise();
  window_.activateWindow();
}

}  // namespace qs
