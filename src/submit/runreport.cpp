#include "submit/runreport.h"

#include "base/text.h"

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
        // Engine tables and servers' reason phrases may be 8-bit text; the report is UTF-8.
        return TReportRow{AsUtf8(r.engine), AsUtf8(r.url), AsUtf8(r.result),
                          r.date,           r.type,        r.count};
      },
      day);
}

}  // namespace qs
