#include "cli/indexnowcommand.h"

#include <QEventLoop>
#include <algorithm>
#include <ostream>

#include "indexnow/indexnowkey.h"
#include "indexnow/keyactions.h"
#include "indexnow/sitekeys.h"
#include "projects/domainstore.h"

namespace qs {

namespace {

constexpr const char* kUsage =
    "Usage: quorvex-summit [--home DIR] indexnow key DOMAIN [--generate] [--save FILE]\n"
    "       quorvex-summit [--home DIR] indexnow check DOMAIN\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "quorvex-summit: indexnow: " << problem << "\n" << kUsage;
  return kExitUsage;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

int RunIndexNowCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                       TCommandLineIo io) {
  bool generate = false;
  std::string save;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--generate") {
      generate = true;
    } else if (a == "--save") {
      if (i + 1 >= args.size() || args[i + 1].empty())
        return Usage(io.err, "option --save needs a FILE");
      save = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(io.err, "unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2 || (positional[0] != "key" && positional[0] != "check"))
    return Usage(io.err, "key DOMAIN or check DOMAIN");
  const bool check = positional[0] == "check";
  if (check && (generate || !save.empty()))
    return Usage(io.err, "check takes no --generate or --save");
  const std::string& domain = positional[1];

  TLanguageTable table;
  LoadStartupTable(table, folder);
  const TDomainStore store(folder);
  const std::vector<std::string> domains = store.ReadDomainList();
  if (std::find(domains.begin(), domains.end(), domain) == domains.end()) {
    io.err << "quorvex-summit: indexnow: no domain " << domain << '\n';
    return kExitFailure;
  }

  TKeyActions actions(folder, table);
  TDomainKeys keys = ReadDomainKeys(folder, domain);
  if (generate) {
    const TKeyGeneration generated = actions.Generate(domain);
    if (!generated.refusal.empty()) {
      io.err << generated.refusal << '\n';
    } else {
      io.out << "Generated: " << generated.key << " (written into " << Joined(generated.written)
             << ")\n";
      keys = ReadDomainKeys(folder, domain);
      // What follows is about the key just made.
      keys.key = generated.key;
    }
  }

  const std::string problem = IndexNowKeyProblem(keys.key, table);
  if (!check) {
    if (!keys.key.empty()) io.out << "Key: " << keys.key << '\n';
    if (!problem.empty()) io.out << problem << '\n';
    if (!keys.keyless.empty()) io.out << "Projects without a key: " << Joined(keys.keyless) << '\n';
    if (!keys.otherKey.empty())
      io.out << "Projects with another key: " << Joined(keys.otherKey) << '\n';
    if (!problem.empty()) return keys.key.empty() && save.empty() ? kExitOk : kExitFailure;
    io.out << "Key file: " << IndexNowKeyFileName(keys.key) << ", to be served at https://"
           << (keys.host.empty() ? "<host>" : keys.host) << "/" << IndexNowKeyFileName(keys.key)
           << '\n';
    if (!save.empty()) {
      const TKeyStatus saved = actions.Save(
          keys.key, [&](const std::string& name) { return TKeyActions::PathIn(save, name); });
      io.out << saved.text << '\n';
    }
    return kExitOk;
  }

  const TKeyStatus prepared = actions.PrepareCheck(keys.key, keys.host);
  if (prepared.problem) {
    io.err << prepared.text << '\n';
    return kExitFailure;
  }
  TKeyStatus checked{{}, true};
  QEventLoop loop;
  actions.OnChecked = [&](const TKeyFileCheck&, const TKeyStatus& status) {
    checked = status;
    loop.quit();
  };
  io.out << prepared.text << '\n';
  io.out.flush();
  actions.StartCheck();
  if (actions.Checking()) loop.exec();
  io.out << checked.text << '\n';
  return checked.problem ? kExitFailure : kExitOk;
}

}  // namespace qs
