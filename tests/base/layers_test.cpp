// The shape of the source tree: every #include "folder/file.h" of src/ goes from a folder to
// one at or below its own layer, so the folders form no cycle, and nothing below the windows
// includes a header of Qt's GUI modules (the headless command loads QtCore and QtNetwork only).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders from the bottom up, as src/CMakeLists.txt adds them. A folder may include
// headers of its own folder and of folders before it in this list.
const std::vector<std::string> kFolderOrder = {
    "base",     "platform", "store",  "net",      "engines", "projects",
    "indexnow", "reports",  "submit", "schedule", "ranking", "metatags",
    "doorways", "spider",   "app",    "cli",      "ui",      "programs"};
// Only these may include Qt's GUI modules.
const std::set<std::string> kGuiFolders = {"ui", "programs"};
const std::vector<std::string> kGuiModules = {
    "QtGui",           "QtWidgets",          "QtCharts", "QtOpenGL",
    "QtWebEngineCore", "QtWebEngineWidgets", "QtQuick",  "QtQml",
    "QtPrintSupport",  "QtOpenGLWidgets"};

struct TInclude {
  std::string file, target;
};

// Every quoted and angled include of the sources in src/, by the source's folder.
std::map<std::string, std::vector<TInclude>> ReadIncludes(
    std::vector<TInclude>& angled, std::map<std::string, std::string>& folderOfAngled) {
  const std::regex quoted(R"re(^\s*#\s*include\s+"([^"]+)")re");
  const std::regex angle(R"re(^\s*#\s*include\s+<([^>]+)>)re");
  std::map<std::string, std::vector<TInclude>> byFolder;
  const fs::path src = fs::path(QS_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string relative = fs::relative(entry.path(), src).generic_string();
    const std::string folder = relative.substr(0, relative.find('/'));
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, quoted)) {
        byFolder[folder].push_back({relative, m[1]});
      } else if (std::regex_search(line, m, angle)) {
        angled.push_back({relative, m[1]});
        folderOfAngled[relative] = folder;
      }
    }
  }
  return byFolder;
}

TEST(Layers, FoldersIncludeOnlyFoldersBelowThemAndFormNoCycle) {
  std::vector<TInclude> angled;
  std::map<std::string, std::string> folderOfAngled;
  const auto byFolder = ReadIncludes(angled, folderOfAngled);
  ASSERT_GT(byFolder.size(), 10u) << "src/ was not found at " << QS_SOURCE_DIR;
  auto rank = [](const std::string& folder) {
    return std::find(kFolderOrder.begin(), kFolderOrder.end(), folder) - kFolderOrder.begin();
  };
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [folder, includes] : byFolder) {
    EXPECT_LT(rank(folder), static_cast<long>(kFolderOrder.size()))
        << "src/" << folder << " is not in the layer order: add it to kFolderOrder here and to "
        << "src/CMakeLists.txt in its place";
    for (const auto& inc : includes) {
      const size_t slash = inc.target.find('/');
      if (slash == std::string::npos) continue;  // a header beside the source
      const std::string to = inc.target.substr(0, slash);
      if (to == folder || rank(to) == static_cast<long>(kFolderOrder.size())) continue;
      edges[folder].insert(to);
      EXPECT_LE(rank(to), rank(folder))
          << inc.file << " includes " << inc.target << ": " << folder << " lies below " << to;
    }
  }
  // The order above already rules out cycles; this names one if the order is ever loosened.
  std::map<std::string, int> mark;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<bool(const std::string&)> visit = [&](const std::string& f) {
    mark[f] = 1;
    path.push_back(f);
    for (const auto& to : edges[f]) {
      if (mark[to] == 1) {
        path.push_back(to);
        return true;
      }
      if (mark[to] == 0 && visit(to)) return true;
    }
    path.pop_back();
    mark[f] = 2;
    return false;
  };
  for (const auto& [folder, _] : edges) {
    if (mark[folder] != 0) continue;
    if (visit(folder)) {
      std::string cycle;
      for (const auto& f : path) cycle += (cycle.empty() ? "" : " -> ") + f;
      ADD_FAILURE() << "folder cycle: " << cycle;
      break;
    }
  }
}

TEST(Layers, NothingBelowTheWindowsIncludesQtGuiModules) {
  std::vector<TInclude> angled;
  std::map<std::string, std::string> folderOf;
  ReadIncludes(angled, folderOf);
  const fs::path headers(QS_QT_HEADERS);
  ASSERT_TRUE(fs::exists(headers / "QtCore" / "QString")) << "Qt's headers not at " << headers;
  for (const auto& inc : angled) {
    if (kGuiFolders.count(folderOf[inc.file])) continue;
    const std::string name = inc.target;
    for (const auto& module : kGuiModules) {
      const bool qualified = name.rfind(module + "/", 0) == 0 || name == module;
      const bool bare = name.find('/') == std::string::npos && name.size() > 1 && name[0] == 'Q' &&
                        fs::exists(headers / module / name) &&
                        !fs::exists(headers / "QtCore" / name) &&
                        !fs::exists(headers / "QtNetwork" / name);
      EXPECT_FALSE(qualified || bare) << inc.file << " includes <" << name << "> of " << module;
    }
  }
}

}  // namespace
