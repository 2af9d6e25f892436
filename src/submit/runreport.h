// The HTML report of an ended run entry: its lines and its activity rows in the report
// template.
#pragma once

#include <QDate>
#include <string>
#include <vector>

#include "reports/reporttemplate.h"
#include "submit/runentry.h"

namespace qs {

// Writes the report of `entry` with its rows through `writer`, replacing a report of the same
// day, and returns its path. Throws IoError when the template cannot be read or the file
// written.
std::string WriteRunReport(const TReportWriter& writer, const RunEntry& entry,
                           const std::vector<ActivityRow>& rows, const QDate& day);

}  // namespace qs
