// The indexnow command: a domain's IndexNow key (shown, generated, saved as its key file) and
// the check that the site serves the key file.
#pragma once

#include <string>
#include <vector>

#include "base/appfolder.h"
#include "cli/commandline.h"

namespace qs {

// `args` after "indexnow": key DOMAIN [--generate] [--save FILE] | check DOMAIN.
int RunIndexNowCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                       TCommandLineIo io);

}  // namespace qs
