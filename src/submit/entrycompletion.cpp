#include "submit/entrycompletion.h"

#include <exception>

#include "base/clock.h"
#include "base/filesystem.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "submit/runreport.h"
#include "submit/submithistory.h"

namespace qs {

std::string TEntryCompletion::WriteProblem(const RunEntry& entry) const {
  const std::string key = ProjectKeyOf(entry.project);
  const TDomainStore store(state_.folder);
  std::vector<std::string> files = {store.ProjectFile(entry.domain, key),
                                    store.HistoryFile(entry.domain, key)};
  if (entry.report) files.push_back(store.ReportFile(entry.domain, key, clock::Today()));
  for (const std::string& file : files)
    if (std::string problem = qs::WriteProblem(file); !problem.empty()) return problem;
  return {};
}

bool TEntryCompletion::Write(RunEntry& entry, const std::vector<ActivityRow>& rows,
                             bool scheduled) const {
  const QDate today = clock::Today();
  const std::string key = ProjectKeyOf(entry.project);
  const TSubmitHistory history(state_.folder, state_.languageTable);
  auto write = [&](TCompletionStep step, const std::function<void()>& action) {
    if (OnStep && !OnStep(step)) return false;
    try {
      action();
    } catch (const std::exception& x) {
      entry.completionErrors.emplace_back(x.what());
      dialogs_.Message(x.what(), TMsgDlgType::Error);
    }
    return true;
  };
  std::string reportPath;
  return write(TCompletionStep::Dates, [&] { history.MoveDates(entry.domain, key, today); }) &&
         write(TCompletionStep::Report,
               [&] {
                 if (!entry.report) return;
                 // The history line then says no report was written if this throws.
                 reportPath =
                     WriteRunReport(TReportWriter(state_.folder, state_.languageTable, report_),
                                    entry, rows, today);
                 if (OnReportWritten) OnReportWritten(reportPath);
               }) &&
         write(TCompletionStep::History, [&] {
           entry.historyFile =
               history.AppendHistoryLine(entry.domain, key, scheduled, reportPath, today);
         });
}

}  // namespace qs
