// The indexnow command: a domain's IndexNow key (shown, generated, saved as its key file), the
// check that the site serves the key file, the sending of the domain's changed pages, and its
// ledger.
#pragma once

#include <string>
#include <vector>

#include "base/appfolder.h"
#include "cli/commandline.h"

namespace qs {

// `args` after "indexnow": key DOMAIN [--generate] [--save FILE] | check DOMAIN |
// submit DOMAIN [--all] [--dry-run] [URL...] | ledger DOMAIN [--csv]. submit exits 0 when
// everything due was taken (or nothing was due, or --dry-run), 1 when an endpoint refused or
// nothing could be sent.
int RunIndexNowCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                       TCommandLineIo io);

}  // namespace qs
