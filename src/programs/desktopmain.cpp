// The desktop program, started by the command `quorvex-summit` when it is given no
// sub-command. The application folder is resolved from the command's folder (see
// ProgramPath()), exactly as the command would.
#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "platform/desktop.h"
#include "ui/desktopprogram.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string home;
  if (!qs::WantsDesktop(args, home)) {
    std::cerr << "quorvex-summit-desktop: takes only --home DIR; run quorvex-summit for the "
                 "commands\n";
    return qs::kExitUsage;
  }
  // The doorway preview's web view shares the windows' OpenGL contexts. Its renderer's
  // sandbox refuses to start for the superuser (a container's usual user), where the
  // preview then runs without it.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  QApplication app(argc, argv);
  // The window belongs to the menu's desktop entry (its icon and name on Wayland).
  QGuiApplication::setDesktopFileName(QStringLiteral(QS_APP_ID));
  const std::string program = qs::ProgramPath();
  const std::string executableFolder =
      QFileInfo(QString::fromStdString(program)).absolutePath().toStdString();
  try {
    const qs::TAppFolder folder =
        qs::TAppFolder::Resolve(home, executableFolder, executableFolder + "/" QS_DATA_FROM_BINDIR);
    return qs::RunDesktop(folder,
                          QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString());
  } catch (const std::exception& e) {
    std::cerr << "quorvex-summit: " << e.what() << '\n';
    return qs::kExitFailure;
  }
}
