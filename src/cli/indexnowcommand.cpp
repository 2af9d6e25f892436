#include "cli/indexnowcommand.h"

#include <QEventLoop>
#include <algorithm>
#include <csignal>
#include <optional>
#include <ostream>

#include "cli/interruptwatch.h"
#include "indexnow/changeledger.h"
#include "indexnow/indexnowkey.h"
#include "indexnow/indexnowrun.h"
#include "indexnow/indexnowsettings.h"
#include "indexnow/keyactions.h"
#include "indexnow/sitekeys.h"
#include "projects/domainstore.h"

namespace qs {

namespace {

constexpr const char* kUsage =
    "Usage: quorvex-summit [--home DIR] indexnow key DOMAIN [--generate] [--save FILE]\n"
    "       quorvex-summit [--home DIR] indexnow check DOMAIN\n"
    "       quorvex-summit [--home DIR] indexnow submit DOMAIN [--all] [--dry-run] [URL...]\n"
    "       quorvex-summit [--home DIR] indexnow ledger DOMAIN [--csv]\n"
    "       quorvex-summit [--home DIR] indexnow schedule DOMAIN [on|off]\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "quorvex-summit: indexnow: " << problem << "\n" << kUsage;
  return kExitUsage;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

int Submit(const TAppFolder& folder, const TLanguageTable& table, const std::string& domain,
           const TIndexNowOptions& options, TCommandLineIo io) {
  TIndexNowRun run(folder, table);
  QEventLoop loop;
  std::optional<TIndexNowResult> result;
  int lastTold = -1;
  run.OnWarning = [&](const std::string& text) { io.err << text << '\n'; };
  run.OnProgress = [&](int checked, int total) {
    // About ten lines for a whole check, and its end.
    const int step = std::max(1, total / 10);
    if (checked != total && checked / step == lastTold / step) return;
    lastTold = checked;
    io.err << "Checked " << checked << " of " << total << " pages\n";
  };
  run.OnPageChange = [&](const TPageChange& change) {
    io.out << PageChangeLine(change) << '\n';
    io.out.flush();
  };
  run.OnAnswer = [&](const TIndexNowAnswer& answer) {
    io.out << IndexNowAnswerLine(answer) << '\n';
    io.out.flush();
  };
  run.OnDone = [&](const TIndexNowResult& r) {
    result = r;
    loop.quit();
  };
  std::string problem;
  if (!run.Start(domain, options, problem)) return Usage(io.err, problem);
  TInterruptWatch interrupt({SIGINT, SIGTERM}, [&](int) { run.Stop(); });
  if (!result) loop.exec();
  if (!result->problem.empty()) io.err << result->problem << '\n';
  if (result->problem.empty() && !result->stopped && result->due == 0)
    io.out << "Nothing to send\n";
  return result->Ok() ? kExitOk : kExitFailure;
}

int PrintLedger(const TAppFolder& folder, const TLanguageTable& table, const std::string& domain,
                bool csv, TCommandLineIo io) {
  int damaged = 0;
  const TChangeLedger ledger = TChangeLedger::Read(TChangeLedger::FileOf(folder, domain), &damaged);
  if (damaged > 0) io.err << table.Lookup("indexnowledgerdamaged") << ' ' << damaged << '\n';
  if (csv) {
    io.out << LedgerCsv(ledger);
    return kExitOk;
  }
  for (const TLedgerEntry& e : ledger.Entries()) {
    io.out << LedgerStateName(e.state) << ' ' << e.url;
    if (e.changed.isValid()) io.out << ", changed " << LedgerTimeText(e.changed);
    if (e.sent.isValid()) io.out << ", sent " << LedgerTimeText(e.sent);
    if (e.answer != 0) {
      io.out << ", " << e.endpoint << " answered " << e.answer;
      if (const std::string hint = IndexNowHint(e.answer, table); !hint.empty())
        io.out << " (" << hint << ")";
    }
    if (e.attempts > 0)
      io.out << ", " << e.attempts << (e.attempts == 1 ? " request" : " requests");
    io.out << '\n';
  }
  return kExitOk;
}

}  // namespace

int RunIndexNowCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                       TCommandLineIo io) {
  bool generate = false, all = false, dryRun = false, csv = false;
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
    } else if (a == "--all") {
      all = true;
    } else if (a == "--dry-run") {
      dryRun = true;
    } else if (a == "--csv") {
      csv = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(io.err, "unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  const std::string verb = positional.empty() ? std::string() : positional[0];
  const bool submit = verb == "submit";
  const bool schedule = verb == "schedule";
  if (positional.size() < 2 ||
      (verb != "key" && verb != "check" && verb != "submit" && verb != "ledger" && !schedule))
    return Usage(io.err, "key, check, submit, ledger or schedule, and a DOMAIN");
  if (schedule) {
    if (positional.size() > 3 ||
        (positional.size() == 3 && positional[2] != "on" && positional[2] != "off"))
      return Usage(io.err, "schedule takes on or off");
  } else if (!submit && positional.size() != 2) {
    return Usage(io.err, "only submit takes URLs");
  }
  if ((all || dryRun) && !submit) return Usage(io.err, "--all and --dry-run are for submit");
  if (csv && verb != "ledger") return Usage(io.err, "--csv is for ledger");
  if ((generate || !save.empty()) && verb != "key")
    return Usage(io.err, "--generate and --save are for key");
  const bool check = verb == "check";
  const std::string& domain = positional[1];

  TLanguageTable table;
  LoadStartupTable(table, folder);
  const TDomainStore store(folder);
  const std::vector<std::string> domains = store.ReadDomainList();
  if (std::find(domains.begin(), domains.end(), domain) == domains.end()) {
    io.err << "quorvex-summit: indexnow: no domain " << domain << '\n';
    return kExitFailure;
  }
  if (submit) {
    TIndexNowOptions options;
    options.all = all;
    options.dryRun = dryRun;
    options.urls.assign(positional.begin() + 2, positional.end());
    return Submit(folder, table, domain, options, io);
  }
  if (verb == "ledger") return PrintLedger(folder, table, domain, csv, io);
  if (schedule) {
    if (positional.size() == 3) SetSendsWithSchedule(folder, domain, positional[2] == "on");
    io.out << "Send changed pages to IndexNow with each scheduled run: "
           << (SendsWithSchedule(folder, domain) ? "on" : "off") << '\n';
    return kExitOk;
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
