#include "indexnow/editorkeys.h"

#include "engines/enginecatalogue.h"
#include "indexnow/indexnowkey.h"

namespace qs {

std::string TEditorKeys::PasswordProblem() {
  if (!editor_.ProjectLoaded()) return {};
  const TDatabaseChoice choice = editor_.DatabaseChoice();
  bool sendsKeys = false;
  if (choice != TDatabaseChoice::CustomOnly)
    sendsKeys = keyFieldUse_.SendsKeys(state_.folder.Path(kMainTableFile));
  if (!sendsKeys && choice != TDatabaseChoice::MainOnly)
    sendsKeys = keyFieldUse_.SendsKeys(state_.folder.Path(kCustomTableFile));
  return sendsKeys ? IndexNowKeyProblem(editor_.Text("password"), state_.languageTable)
                   : std::string();
}

std::string TEditorKeys::GenerateDomainKey() {
  if (state_.currentDomain.empty()) return {};
  const TDomainKeys keys = ReadDomainKeys(state_.folder, state_.currentDomain);
  if (keys.keyless.empty()) {
    dialogs_.Message(Lookup("indexnowallkeyed"), TMsgDlgType::Information);
    return {};
  }
  std::string names;
  for (const std::string& listed : keys.keyless) names += "\n" + listed;
  if (!dialogs_.Ask(Lookup("indexnowgenerateask") + names)) return {};
  const std::string key = GenerateIndexNowKey();
  WriteKeyIntoKeyless(state_.folder, state_.currentDomain, key);
  if (editor_.ProjectLoaded() && editor_.Text("password").empty())
    editor_.TakeStoredText("password", key);
  return key;
}

}  // namespace qs
