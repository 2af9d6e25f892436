// The main window's place in the system tray while the scheduler runs: the spinning clock
// with its frames, the progress in its tool tip, its Open menu, and where the window goes
// when it steps aside for the scheduler.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "base/appfolder.h"

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

namespace qs {

class TMainTray : public QObject {
 public:
  // `trayAvailable` says whether the desktop shows tray icons (asked each time the window
  // steps aside: a tray may come and go with the desktop's panel); none: Qt's answer.
  TMainTray(QMainWindow& window, const TAppFolder& folder, std::function<bool()> trayAvailable);

  QSystemTrayIcon* Icon() const { return icon_; }
  QMenu* Menu() const { return menu_; }
  // The tray's Open entry, for its caption.
  QAction* OpenAction() const { return open_; }
  int Frame() const { return frame_; }

  void Show(bool shown);
  void SetFrame(int frame, bool scheduledLook);
  // The window's title, and the run's progress under it when there is one.
  void SetProgress(const QString& title, const QString& progress);
  // The window steps aside: minimised, and hidden when a tray icon can bring it back (on a
  // desktop without a tray it stays minimised in the task bar, and the scheduler runs the
  // same).
  void StepAside();
  // Open from the tray, or a second start of the program: the window comes back as it was.
  void BringBack();

 private:
  QMainWindow& window_;
  const TAppFolder& folder_;
  std::function<bool()> trayAvailable_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* open_ = nullptr;
  int frame_ = 0;
};

}  // namespace qs
