// The command `quorvex-summit`. With a sub-command (or --headless, --help, --version, or no
// display) it runs headless and loads only QtCore and QtNetwork. Without one it is the
// desktop program: it hands the process over to the desktop executable, which alone loads
// the windows' libraries (Qt Widgets, Charts, WebEngine), so that every headless command
// starts small and fast.
#include <unistd.h>
#include <QCoreApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "platform/desktop.h"

namespace {

bool DisplayAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return (platform && *platform) || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The desktop executable: beside this one in the portable layout, in the program's libexec
// folder when installed. Gives the error of the last attempt when neither can be started.
std::string StartDesktop(char** argv, const std::string& program) {
  ::setenv(qs::kProgramVariable, program.c_str(), 1);
  const std::string folder = FolderOf(program);
  std::string failure;
  for (const std::string& candidate :
       {folder + "/quorvex-summit-desktop",
        folder + "/" QS_DESKTOP_FROM_BINDIR "/quorvex-summit-desktop"}) {
    ::execv(candidate.c_str(), argv);  // returns only on failure
    failure = candidate + ": " + std::strerror(errno);
  }
  return failure;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string home;
  if (qs::WantsDesktop(args, home)) {
    if (DisplayAvailable()) {
      std::error_code error;
      const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
      const std::string failure = StartDesktop(argv, program);  // returns only on failure
      std::cerr << "quorvex-summit: cannot start the desktop program: " << failure << '\n';
      return qs::kExitFailure;
    }
    std::cerr << "quorvex-summit: no display; running the start-up headless (see --help)\n";
  }
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quorvex Summit"));
  const std::string executableFolder = QCoreApplication::applicationDirPath().toStdString();
  const std::string installedData = executableFolder + "/" QS_DATA_FROM_BINDIR;
  return qs::RunCommandLine(args, executableFolder, installedData,
                            {std::cin, std::cout, std::cerr});
}
