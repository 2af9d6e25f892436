// The sitemap command: writes the sitemap of one domain's projects.
#pragma once

#include <string>
#include <vector>

#include "base/appfolder.h"
#include "cli/commandline.h"

namespace qs {

// sitemap DOMAIN [--out FILE]
int RunSitemapCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                      TCommandLineIo io);

}  // namespace qs
