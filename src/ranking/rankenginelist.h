// The ranking engine list: the names of the section [List] of \data\ranking.czc, sorted
// ignoring case, each with a check mark. Check marks are not stored; every fill clears them.
// An engine whose url asks for an API key that the user has not given cannot be checked:
// it takes no check mark, Select All leaves it out, and a run never reaches it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"
#include "base/event.h"

namespace qs {

inline constexpr std::string_view kRankingFile = "\\data\\ranking.czc";

class TRankEngineList {
 public:
  // The raw lines of [List]; lines of blanks only name no engine and are left out.
  void Fill(const std::vector<std::string>& lines);
  // Reads [List] of the application folder's ranking file and fills the list (after a
  // database update has replaced the file), and which engines lack their API key. Throws
  // IoError when the file cannot be read.
  void Load(const TAppFolder& folder);
  // Reads again which engines lack their API key (after the keys were edited); an engine
  // that now lacks one loses its check mark.
  void LoadKeys(const TAppFolder& folder);

  size_t Count() const { return names_.size(); }
  const std::string& Name(size_t i) const { return names_[i]; }
  bool Checked(size_t i) const { return checked_[i]; }
  // Its url holds $apikey and no key is kept for it.
  bool LacksKey(size_t i) const { return lacksKey_[i]; }
  // Marks which engines lack their key (by index; missing entries lack none); an engine that
  // lacks one loses its check mark.
  void SetLacksKey(std::vector<bool> lacks);
  // A check mark for an engine that lacks its key is refused.
  void SetChecked(size_t i, bool checked);
  void SelectAll();
  void DeselectAll();
  bool AnyChecked() const;
  // The first checked entry at `from` or after it, or -1.
  int NextChecked(size_t from) const;
  // The entry of that name, letter case ignored, or -1.
  int IndexOf(std::string_view name) const;

  // The list was filled again or check marks changed.
  TEvent<> OnChange;

 private:
  void Changed() const {
    if (OnChange) OnChange();
  }

  std::vector<std::string> names_;
  std::vector<bool> checked_;
  std::vector<bool> lacksKey_;
};

}  // namespace qs
