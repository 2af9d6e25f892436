#include "metatags/metaupdate.h"

#include "net/connectionsettings.h"

namespace qs {

bool UpdateMetaInfo(TAppState& state, TWizardHandOff& handOff, const std::string& projectUrl,
                    IDialogs& dialogs, IInternetConnection& connection, IImportHandOff& import) {
  if (!TConnectionSettings::CheckInternet(connection, &dialogs, state.languageTable)) return false;
  handOff.newProject.url = projectUrl;
  import.StartImport(kUpdateProject, projectUrl, handOff.newProject, handOff.spiderOptions);
  return true;
}

}  // namespace qs
