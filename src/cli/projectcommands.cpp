#include "cli/projectcommands.h"

#include <algorithm>
#include <ostream>

#include "base/appstate.h"
#include "cli/projectsession.h"
#include "projects/contactfields.h"
#include "projects/projecteditor.h"
#include "projects/projectfields.h"
#include "projects/wizards.h"

namespace qs {
namespace {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --url and the contact options from `args` (from `first` on) into the wizard; the options
// given replace the prefilled fields.
void ApplyStep1(TWizard& wizard, const std::vector<std::string>& args, size_t first) {
  TContactData contact = wizard.Contact();
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
    if (a == "--url") {
      wizard.SetUrl(args[++i]);
    } else if (const TContactField* f =
                   a.starts_with("--") ? ContactFieldByName(a.substr(2)) : nullptr) {
      contact.*f->member = args[++i];
    } else {
      throw UsageError("unknown option " + a);
    }
  }
  wizard.SetContact(contact);
}

void Show(TProjectEditor& e, std::ostream& out) {
  for (const auto& [key, value] : TProjectFields(e).Shown()) out << key << '=' << value << '\n';
}

// Every assignment is read and its length checked before the first is stored, so a value
// too long for its field leaves the project as it was.
void Set(TProjectEditor& e, const std::vector<std::string>& assignments) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const std::string& assignment : assignments) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0)
      throw UsageError("expected FIELD=VALUE, not " + assignment);
    fields.emplace_back(assignment.substr(0, eq), assignment.substr(eq + 1));
    TProjectFields::CheckLength(fields.back().first, fields.back().second);
  }
  for (const auto& [key, value] : fields) TProjectFields(e).Set(key, value);
}

int Run(const TAppFolder& folder, const std::string& command, const std::vector<std::string>& args,
        TCommandLineIo io) {
  TProjectSession s(folder, io);
  TProjectEditor& e = s.Editor();
  auto need = [&](size_t n, const char* what) {
    if (args.size() < n) throw UsageError(command + " needs " + what);
  };
  if (command == "new-domain") {
    TWizardHandOff handOff;
    TNewDomainWizard wizard(s.State(), handOff, e, s.Dialogs());
    wizard.Open();
    ApplyStep1(wizard, args, 0);
    if (!wizard.LeaveStep1()) return kExitFailure;
    wizard.SetChoice(TAddChoice::JustAdd);
    if (!wizard.Add()) return kExitFailure;
    io.out << "Added " << e.CurrentDomain() << " with " << e.Projects().front() << '\n';
    return kExitOk;
  }
  if (command == "new-project") {
    need(1, "a DOMAIN");
    s.SelectDomain(args[0]);
    TWizardHandOff handOff;
    TNewProjectWizard wizard(s.State(), handOff, e, s.Dialogs());
    wizard.Open();
    ApplyStep1(wizard, args, 1);
    if (!wizard.LeaveStep1()) return kExitFailure;
    wizard.SetChoice(TAddChoice::JustAdd);
    if (!wizard.Add()) return kExitFailure;
    io.out << "Added " << wizard.Record().listedName << " to " << e.CurrentDomain() << '\n';
    return kExitOk;
  }
  if (command == "show" || command == "set" || command == "clear-history") {
    need(2, "a DOMAIN and a PROJECT");
    s.SelectDomain(args[0]);
    s.SelectProject(args[1]);
    if (command == "show") {
      Show(e, io.out);
    } else if (command == "clear-history") {
      e.ClearHistory();
    } else {
      need(3, "FIELD=VALUE");
      Set(e, std::vector<std::string>(args.begin() + 2, args.end()));
    }
    return kExitOk;
  }
  if (command == "delete-project") {
    need(2, "a DOMAIN and a PROJECT");
    s.SelectDomain(args[0]);
    for (size_t i = 1; i < args.size(); ++i) {
      s.SelectProject(args[i]);
      e.DeleteSelectedProject();
    }
    return kExitOk;
  }
  // delete-domain: the command is the confirmation, so no question is asked.
  need(1, "a DOMAIN");
  for (const std::string& domain : args) {
    s.SelectDomain(domain);
    e.DeleteSelectedDomain(false);
  }
  return kExitOk;
}

}  // namespace

bool RunProjectCommand(const TAppFolder& folder, const std::string& command,
                       const std::vector<std::string>& args, TCommandLineIo io, int& code) {
  static const char* const commands[] = {"new-domain",     "new-project",   "show",         "set",
                                         "delete-project", "delete-domain", "clear-history"};
  if (std::find(std::begin(commands), std::end(commands), command) == std::end(commands))
    return false;
  try {
    code = Run(folder, command, args, io);
  } catch (const UsageError& e) {
    io.err << "quorvex-summit: " << e.what() << '\n' << UsageText();
    code = kExitUsage;
  }
  return true;
}

}  // namespace qs
