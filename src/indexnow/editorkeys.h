// The project editor's IndexNow actions: a project's password is its IndexNow key.
#pragma once

#include <string>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "indexnow/sitekeys.h"
#include "projects/projecteditor.h"

namespace qs {

class TEditorKeys {
 public:
  TEditorKeys(TAppState& state, TProjectEditor& editor, IDialogs& dialogs)
      : state_(state), editor_(editor), dialogs_(dialogs) {}

  // What the password field tells: why the engines would refuse the key, when the engine
  // tables the project submits to send keys; otherwise an empty text.
  std::string PasswordProblem();
  // Generate: after the question naming them, writes a new key into every project of the
  // current domain that has no password (the loaded one shows it). Gives the key written, or
  // an empty text when nothing was written (no such project, or the answer was No).
  std::string GenerateDomainKey();

 private:
  std::string Lookup(std::string_view key) const { return state_.languageTable.Lookup(key); }

  TAppState& state_;
  TProjectEditor& editor_;
  IDialogs& dialogs_;
  TKeyFieldUse keyFieldUse_;
};

}  // namespace qs
