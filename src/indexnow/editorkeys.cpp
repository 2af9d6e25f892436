#include "indexnow/editorkeys.h"

#include "engines/enginecatalogue.h"
#include "indexnow/indexnowkey.h"
#include "indexnow/keyactions.h"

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
  const TKeyGeneration generated =
      TKeyActions(state_.folder, state_.languageTable)
          .Generate(state_.currentDomain, [&](const std::vector<std::string>& keyless) {
            std::string names;
            for (const std::string& listed : keyless) names += "\n" + listed;
            return dialogs_.Ask(Lookup("indexnowgenerateask") + names);
          });
  if (!generated.refusal.empty()) dialogs_.Message(generated.refusal, TMsgDlgType::Information);
  if (generated.key.empty()) return {};
  if (editor_.ProjectLoaded() && editor_.Text("password").empty())
    editor_.TakeStoredText("password", generated.key);
  return generated.key;
}

}  // namespace qs
