// The language of the windows: the choices offered, the one in effect, and loading the table
// a choice means. The choice made in Options is kept in [Window] tablelang and taken again at
// the next start; the windows only apply the captions of the loaded table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"
#include "base/langtable.h"

namespace qs {

struct TLanguageOffer {
  std::string choice;  // "english", "spanish", "custom"
  std::string name;    // as the list shows it
  bool operator==(const TLanguageOffer&) const = default;
};

// Qt's own texts (the standard buttons, the file and colour dialogs, the line edits' menus)
// follow the table: the table's `qtlanguage` names the language of Qt's translation, whose file
// is `qtbase_<language>.qm` in `translations` (Qt's translations folder). The file's path when
// the name is a plain language name ("es", "pt_BR") and the file is there; an empty text
// otherwise (no such key, as in a lang.ini written before it, a name that is not a plain
// language name, the translations not installed), and Qt's texts stay in English.
std::string QtTranslationFile(const TLanguageTable& table, const std::string& translations);

class TLanguageChoice {
 public:
  TLanguageChoice(const TAppFolder& folder, TLanguageTable& table)
      : folder_(folder), table_(table) {}

  // English and Spanish, each by its own name (which its speakers look for), and lang.ini
  // when the folder has \lang.ini.
  std::vector<TLanguageOffer> Offers() const;
  // The choice in effect: the one kept; without one, "custom" when \lang.ini exists (the
  // start-up took it), else "english". Throws what reading the settings throws.
  std::string Current() const;

  // Apply in Options: loads the table the choice means (LoadChosenTable) and keeps the
  // choice. When the table does not load, it throws and neither the table nor the kept
  // choice changes.
  void Choose(std::string_view choice);
  // The first showing: the kept choice's table, when a choice was kept.
  void LoadKept();
  // The Languages menu: the language's file (SwitchLanguage); nothing is kept.
  void Switch(TLanguage language);

 private:
  bool HasCustomTable() const;

  const TAppFolder& folder_;
  TLanguageTable& table_;
};

}  // namespace qs
