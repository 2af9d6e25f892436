#include "app/languagechoice.h"

#include <algorithm>

#include "base/filesystem.h"
#include "store/settings.h"

namespace qs {

bool TLanguageChoice::HasCustomTable() const {
  return FileExists(folder_.Path("\\lang.ini"));
}

std::string QtTranslationFile(const TLanguageTable& table, const std::string& translations) {
  const std::string name = table.Lookup("qtlanguage");
  // Letters, digits and "_" only: the value comes from a file the user may have written
  // (lang.ini), and must not name a file outside Qt's folder.
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  const bool language = !name.empty() && std::all_of(name.begin(), name.end(), plain);
  if (!language) return {};
  const std::string file = translations + "/qtbase_" + name + ".qm";
  return FileExists(file) ? file : std::string();
}

std::vector<TLanguageOffer> TLanguageChoice::Offers() const {
  std::vector<TLanguageOffer> offers = {{"english", "English"}, {"spanish", "Espa\xc3\xb1ol"}};
  if (HasCustomTable()) offers.push_back({"custom", "lang.ini"});
  return offers;
}

std::string TLanguageChoice::Current() const {
  const std::string kept = ReadSettingText(folder_, setting::kTableLang);
  if (!kept.empty()) return kept;
  return HasCustomTable() ? "custom" : "english";
}

void TLanguageChoice::Choose(std::string_view choice) {
  TLanguageTable chosen;
  LoadChosenTable(chosen, folder_, choice);
  WriteSettingText(folder_, setting::kTableLang, choice);
  table_ = std::move(chosen);
}

void TLanguageChoice::LoadKept() {
  const std::string kept = ReadSettingText(folder_, setting::kTableLang);
  if (!kept.empty()) LoadChosenTable(table_, folder_, kept);
}

void TLanguageChoice::Switch(TLanguage language) {
  SwitchLanguage(table_, folder_, language);
}

}  // namespace qs
