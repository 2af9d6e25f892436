// The ranking check and its history as they follow a project: the check's keyword and URL
// taken from the project, which history file is the project's, the history read from it, the
// keyword whose history is shown, and how the best position and a partly read file are told.
// The Ranking page and the rank-history command both go through it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/appfolder.h"
#include "base/langtable.h"
#include "projects/projecteditor.h"
#include "ranking/rankhistorylist.h"

namespace qs {

// What the check's URL field holds until a URL is typed or taken from a project.
inline constexpr std::string_view kInitialRankUrl = "http://";

class TRankProject {
 public:
  TRankProject(TAppFolder folder, const TLanguageTable& language)
      : folder_(std::move(folder)), language_(language), history_(language) {}

  // ---- the check's inputs
  // The keyword to check once the project's keywords were listed again: the one being checked
  // stays; an empty one takes the project's first.
  static std::string CheckKeyword(const std::string& current,
                                  const std::vector<std::string>& keywords);
  // The URL to check when the page comes up: the project's URL (`projectUrl`, empty without a
  // project) while the field still holds the initial "http://"; otherwise what it holds.
  static std::string CheckUrlOnShow(const std::string& current, const std::string& projectUrl);
  // The same with the editor's loaded project.
  static std::string CheckUrlOnShow(const std::string& current, const TProjectEditor& editor);

  // ---- the history file
  // The ranking history file of a project, or an empty text when its key cannot name a file.
  std::string HistoryPathOf(std::string_view domain, std::string_view projectKey) const;
  // The editor's loaded project's, or an empty text without one.
  std::string HistoryPathOf(const TProjectEditor& editor) const;

  // Reads the history at `path` (empty: no history). A file that cannot be read leaves no
  // history rather than the last one's, and throws IoError.
  void Load(const std::string& path);
  const std::string& LoadedPath() const { return path_; }
  TRankHistory& History() { return history_; }
  const TRankHistory& History() const { return history_; }

  // The keyword whose history is shown after a reload: the one shown before, else the one
  // being checked, else the first of the history (empty when it has none). Letter case
  // counts.
  std::string HistoryKeyword(const std::string& shownBefore, const std::string& checked) const;

  // ---- what is told
  // "<432> 3 (engine, date)" for the best position of the shown rows, or an empty text. As
  // HTML the position is bold and the engine's name escaped.
  std::string BestEverText(bool html) const;
  // How many lines of the file could not be read, with key 435; empty when none.
  std::string SkippedText() const;
  // The note over the history: the skipped lines, else key 437 for a history without checks.
  std::string Note() const;

 private:
  TAppFolder folder_;
  const TLanguageTable& language_;
  TRankHistory history_;
  std::string path_;
};

}  // namespace qs
