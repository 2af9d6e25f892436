// The run of the commands that submit, and what they print: each decided row, each written
// report and each ended entry's summary with its history file.
#pragma once

#include <iosfwd>

#include "base/appfolder.h"
#include "net/connectionsettings.h"
#include "platform/internetconnection.h"
#include "platform/notifier.h"
#include "submit/runcontrol.h"

namespace qs {

class TSummit;

// Sets the run's OnRowDecided, OnReportWritten and OnEntryEnded to print to `out`; an
// ended entry whose dates, report or history could not be written (each printed as "Not
// written: ...") adds one to *failedEntries.
void PrintRunProgress(TRunControl& run, std::ostream& out, int* failedEntries = nullptr);

// The run of a started program, connected to `dialogs` and the platform's connection state
// with the stored time-out and ports, printing its progress to `out`.
struct TCommandRun {
  // `notifier`: where the scheduled runs' notices go (none: no notices).
  TCommandRun(TSummit& summit, IDialogs& dialogs, std::ostream& out, INotifier* notifier = nullptr);
  TRunControl& run;
  int failedEntries = 0;  // entries whose end could not be written whole
};

// Runs the event loop until the run is idle (every entry ended, no request under way).
void WaitUntilIdle(TRunControl& run);

}  // namespace qs
