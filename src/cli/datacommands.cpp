#include "cli/datacommands.h"

#include <ostream>
#include <stdexcept>

#include "base/errors.h"
#include "base/filesystem.h"
#include "cli/projectsession.h"
#include "projects/projectcsv.h"
#include "store/backupmodule.h"

namespace qs {
namespace {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int Export(const TAppFolder& folder, const std::vector<std::string>& args, TCommandLineIo io) {
  std::string domain, out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out") {
      if (i + 1 >= args.size()) throw UsageError("option --out needs a FILE");
      out = args[++i];
    } else if (domain.empty() && !args[i].starts_with("--")) {
      domain = args[i];
    } else {
      throw UsageError("export takes one DOMAIN and --out FILE, not " + args[i]);
    }
  }
  if (domain.empty()) throw UsageError("export needs a DOMAIN");
  TProjectSession s(folder, io);
  s.SelectDomain(domain);
  const std::string csv = ProjectsCsv(s.Editor().Store(), s.Editor().CurrentDomain());
  if (out.empty()) {
    io.out << csv;
  } else {
    WriteFileAtomically(out, csv);
  }
  return kExitOk;
}

int ImportCsv(const TAppFolder& folder, const std::vector<std::string>& args, TCommandLineIo io) {
  if (args.size() != 2) throw UsageError("import-csv needs a DOMAIN and a FILE");
  const std::optional<std::string> csv = ReadFileBytes(args[1]);
  if (!csv) throw IoError("Cannot read " + args[1] + ": no such file");
  TProjectSession s(folder, io);
  s.SelectDomain(args[0]);
  const std::vector<std::string> added = ImportProjectsCsv(s.Editor(), *csv);
  for (const std::string& name : added) io.out << "Added " << name << '\n';
  io.out << added.size() << " projects added to " << s.Editor().CurrentDomain() << '\n';
  return kExitOk;
}

int Backup(const TAppFolder& folder, const std::vector<std::string>& args, TCommandLineIo io) {
  if (args.size() != 1) throw UsageError("backup needs one FILE");
  const TBackupResult result = WriteBackupThroughModule(folder.Root(), args[0]);
  for (const std::string& name : result.skipped)
    io.err << "Left out (a link or special file): " << name << '\n';
  io.out << "Wrote " << result.files << " files of " << folder.Root() << " to " << args[0] << '\n';
  return kExitOk;
}

int Restore(const TAppFolder& folder, const std::vector<std::string>& args, TCommandLineIo io) {
  if (args.size() != 1) throw UsageError("restore needs one FILE");
  try {
    const TRestoreResult result = RestoreBackupThroughModule(args[0], folder.Root());
    io.out << "Restored " << result.files << " files into " << folder.Root() << '\n';
    if (!result.previous.empty()) io.out << "The folder before: " << result.previous << '\n';
    return kExitOk;
  } catch (const BackupRefused& e) {
    io.err << "quorvex-summit: " << e.what() << " Nothing was changed.\n";
    return kExitFailure;
  }
}

}  // namespace

bool RunDataCommand(const TAppFolder& folder, const std::string& command,
                    const std::vector<std::string>& args, TCommandLineIo io, int& code) {
  int (*run)(const TAppFolder&, const std::vector<std::string>&, TCommandLineIo) = nullptr;
  if (command == "export") run = Export;
  if (command == "import-csv") run = ImportCsv;
  if (command == "backup") run = Backup;
  if (command == "restore") run = Restore;
  if (!run) return false;
  try {
    code = run(folder, args, io);
  } catch (const UsageError& e) {
    io.err << "quorvex-summit: " << e.what() << '\n' << UsageText();
    code = kExitUsage;
  }
  return true;
}

}  // namespace qs
