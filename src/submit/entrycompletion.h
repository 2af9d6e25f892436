// The writes at an entry's end: the project's dates, the report, the history line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "reports/reportsettings.h"
#include "submit/runentry.h"

namespace qs {

// The writes at an entry's end, in the order they are made.
enum class TCompletionStep { Dates, Report, History };

class TEntryCompletion {
 public:
  TEntryCompletion(TAppState& state, const TReportSettings& report, IDialogs& dialogs)
      : state_(state), report_(report), dialogs_(dialogs) {}

  // Makes the writes for `entry` with its activity `rows`, ended today. Each write is whole
  // (a rename), and they come in this order so that a process ended between two of them
  // leaves files the next start reads and a project that is not sent twice: the dates first
  // (the project is no longer due today), then the report, then the history line, which
  // links to the report and so never names one that is not there. A write that fails is
  // shown and kept in the entry's completionErrors; the others are still made.
  // False when OnStep ended the writes early.
  bool Write(RunEntry& entry, const std::vector<ActivityRow>& rows, bool scheduled) const;

  // Why Write could not make one of the entry's writes today (the first file that does not
  // take writes, with the reason), or an empty text. Asked before anything is sent, so that
  // a run never sends what it could not record.
  std::string WriteProblem(const RunEntry& entry) const;

  // Called before each write; false ends the writes there, as if the process had been killed
  // at that moment. For tests.
  std::function<bool(TCompletionStep)> OnStep;
  // The report was written, with its path.
  std::function<void(const std::string&)> OnReportWritten;

 private:
  TAppState& state_;
  const TReportSettings& report_;
  IDialogs& dialogs_;
};

}  // namespace qs
