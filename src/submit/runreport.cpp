#include "submit/runreport.h"

namespace qs {

std::string WriteRunReport(const TReportWriter& writer, const RunEntry& entry,
                           const std::vector<ActivityRow>& rows, const QDate& day) {
  TReportHead head;
  head.status = entry.lines[kStatusLine];
  head.databases = entry.lines[kKindsLine];
  head.total = entry.lines[kTotalLine];
  head.ok = entry.lines[kOkLine];
  head.failed = entry.lines[kFailedLine];
  head.timeout = entry.lines[kTimeoutLine];
  head.domain = entry.DisplayText();
  return writer.WriteReport(
      entry.domain, entry.project, head, rows.size(),
      [&rows](size_t i) {
        const ActivityRow& r = rows[i];
        return TReportRow{r.engine, r.url, r.result, r.date, r.type, r.count};
      },
      day);
}

}  // namespace qs
