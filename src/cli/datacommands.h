// export, import-csv, backup and restore: a domain's projects as CSV and back, the whole
// application folder as one archive and back.
#pragma once

#include <string>
#include <vector>

#include "base/appfolder.h"
#include "cli/commandline.h"

namespace qs {

// Runs `command` when it is one of these and sets `code`; false for any other command.
bool RunDataCommand(const TAppFolder& folder, const std::string& command,
                    const std::vector<std::string>& args, TCommandLineIo io, int& code);

}  // namespace qs
