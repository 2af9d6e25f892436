// Opening a report a project's history links to. History files can be edited by hand, so a
// link is opened only when it names a report file that is there: never an address, a folder,
// or a text the desktop's handler would take for one of its options.
#pragma once

#include <string>

#include "base/appfolder.h"

namespace qs {

struct TReportLink {
  std::string path;       // the file the link means (ResolvedReportPath)
  bool openable = false;  // a full path of an existing file
};

// What a link, as the history stores it or already resolved, means.
TReportLink ReportLinkOf(const TAppFolder& folder, const std::string& stored);

// Hands an openable link's file to the desktop's default handler. False when the link may not
// be opened or no handler could start; `path` is then what the link meant, for the message.
bool OpenReportLink(const TAppFolder& folder, const std::string& stored,
                    std::string* path = nullptr);

}  // namespace qs
