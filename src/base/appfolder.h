// The application folder: every file the program keeps lies under it.
//
// Stored paths are written relative to the folder with "\" separators ("\data\dfd.ini");
// Path() turns one into a full path. Names that come from user input are appended after
// that conversion, so a "\" in them never becomes a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

// How the application folder was chosen.
enum class TFolderChoice {
  Executable,  // the executable's folder: the portable layout
  Named,       // named by --home or $QUORVEX_HOME
  PerUser,     // the per-user data folder of an installed program
};

class TAppFolder {
 public:
  TAppFolder() = default;
  // `root` is made absolute and loses any trailing "/". `installedProgram`: the program runs
  // from an installation prefix, whose files only the package manager changes.
  explicit TAppFolder(std::string root, TFolderChoice choice = TFolderChoice::Executable,
                      bool installedProgram = false);

  const std::string& Root() const { return root_; }
  TFolderChoice Choice() const { return choice_; }
  bool InstalledProgram() const { return installedProgram_; }

  // The options that choose this folder again when the program is started anew (by the
  // desktop's autostart, say): "--home" and the folder when it was named, none otherwise.
  std::vector<std::string> ReopenArguments() const;

  // Root() + the relative path with every "\" turned into "/".
  std::string Path(std::string_view relative) const;

  // The folder to use: `homeOption` (--home) if given, else $QUORVEX_HOME, else the
  // per-user data folder ($XDG_DATA_HOME/quorvex-summit) when the program is installed
  // (`installedData` exists: the executable lies in <prefix>/bin beside
  // <prefix>/share/quorvex-summit) or when the executable's folder cannot be written, else
  // the executable's folder. The per-user folder is filled from `installedData` the first
  // time, whole or not at all; on later starts any file of `installedData` it lacks is added.
  static TAppFolder Resolve(const std::string& homeOption, const std::string& executableFolder,
                            const std::string& installedData);

 private:
  std::string root_;
  TFolderChoice choice_ = TFolderChoice::Executable;
  bool installedProgram_ = false;
};

}  // namespace qs
