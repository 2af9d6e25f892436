// The state every subsystem shares: the application folder, the language table, the domain
// and project lists with the current selection, and what start-up read for all of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/appfolder.h"
#include "base/langtable.h"

namespace qs {

inline constexpr std::string_view kVersionSuffix = " v5.5";
inline constexpr std::string_view kProductTitle = "Quorvex Summit";

struct TAppState {
  TAppFolder folder;
  std::string versionSuffix;
  std::string applicationTitle{kProductTitle};  // becomes [Application] app + the suffix
  std::string caption;                          // the main window's caption, the same text
  std::string languageName = "english";
  bool schedulerFlag = false;
  TLanguageTable languageTable;

  std::vector<std::string> domains;
  std::vector<std::string> projects;    // of the current domain
  std::vector<std::string> categories;  // the project editor's category list
  std::string currentDomain;
  std::string currentProjectKey;

  std::string dbUp, softUp;  // dates of the last database and software updates
};

}  // namespace qs
