#include "cli/indexnowcommand.h"

#include <QEventLoop>
#include <QFileInfo>
#include <algorithm>
#include <ostream>

#include "indexnow/indexnowcheck.h"
#include "indexnow/indexnowkey.h"
#include "indexnow/sitekeys.h"
#include "net/connectionsettings.h"
#include "base/filesystem.h"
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

// FILE, or FILE/<key>.txt when FILE is a folder.
std::string KeyFilePath(const std::string& file, const std::string& key) {
  if (QFileInfo(QString::fromStdString(file)).isDir())
    return file + (file.back() == '/' ? "" : "/") + IndexNowKeyFileName(key);
  return file;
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
      if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(io.err, "option --save needs a FILE");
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

  TDomainKeys keys = ReadDomainKeys(folder, domain);
  if (generate) {
    if (keys.keyless.empty()) {
      io.err << table.Lookup("indexnowallkeyed") << '\n';
    } else {
      const std::string key = GenerateIndexNowKey();
      const std::vector<std::string> written = WriteKeyIntoKeyless(folder, domain, key);
      io.out << "Generated: " << key << " (written into " << Joined(written) << ")\n";
      keys = ReadDomainKeys(folder, domain);
      // What follows is about the key just made.
      keys.key = key;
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
      const std::string path = KeyFilePath(save, keys.key);
      WriteFileAtomically(path, IndexNowKeyFileText(keys.key));
      io.out << table.Lookup("indexnowsaved") << ' ' << path << '\n';
    }
    return kExitOk;
  }

  if (!problem.empty()) {
    io.err << problem << '\n';
    return kExitFailure;
  }
  if (keys.host.empty()) {
    io.err << table.Lookup("indexnownosite") << '\n';
    return kExitFailure;
  }
  const TProxyValues proxy = TConnectionSettings(folder).ReadProxy();
  TIndexNowCheck checker;
  TKeyFileCheck result;
  QEventLoop loop;
  checker.OnDone = [&](const TKeyFileCheck& r) {
    result = r;
    loop.quit();
  };
  io.out << table.Lookup("indexnowchecking") << " https://" << keys.host << "/"
         << IndexNowKeyFileName(keys.key) << '\n';
  io.out.flush();
  checker.Start(keys.host, keys.key, proxy);
  if (checker.Running()) loop.exec();
  io.out << KeyFileCheckText(result, table) << '\n';
  return result.state == TKeyFileState::Found ? kExitOk : kExitFailure;
}

}  // namespace qs
