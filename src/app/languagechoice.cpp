#include "app/languagechoice.h"

#include "base/filesystem.h"
#include "store/settings.h"

namespace qs {

bool TLanguageChoice::HasCustomTable() const {
  return FileExists(folder_.Path("\\lang.ini"));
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
