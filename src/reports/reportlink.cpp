#include "reports/reportlink.h"

#include "base/filesystem.h"
#include "platform/desktop.h"
#include "projects/history.h"

namespace qs {

TReportLink ReportLinkOf(const TAppFolder& folder, const std::string& stored) {
  TReportLink link;
  link.path = ResolvedReportPath(folder, stored);
  link.openable = !link.path.empty() && link.path.front() == '/' && FileExists(link.path);
  return link;
}

bool OpenReportLink(const TAppFolder& folder, const std::string& stored, std::string* path) {
  const TReportLink link = ReportLinkOf(folder, stored);
  if (path) *path = link.path;
  return link.openable && OpenWithDefaultHandler(link.path);
}

}  // namespace qs
