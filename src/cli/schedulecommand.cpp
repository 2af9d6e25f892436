#include "cli/schedulecommand.h"

#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/summit.h"
#include "base/clock.h"
#include "cli/interruptwatch.h"
#include "cli/runprinter.h"
#include "cli/terminalanswerer.h"
#include "engines/enginecatalogue.h"
#include "net/connectionsettings.h"
#include "platform/internetconnection.h"
#include "platform/sessionnotices.h"
#include "schedule/scheduledlist.h"
#include "schedule/scheduler.h"
#include "submit/runcontrol.h"

namespace qs {

namespace {

int ScheduleUsage(std::ostream& err, const std::string& problem) {
  err << "quorvex-summit: schedule: " << problem << "\n"
      << "Usage: quorvex-summit [--home DIR] schedule list\n"
      << "       quorvex-summit [--home DIR] schedule run [--yes]\n"
      << "       quorvex-summit [--home DIR] schedule stop\n";
  return kExitUsage;
}

int ListCommand(const TAppFolder& folder, TCommandLineIo io) {
  TLanguageTable language;
  LoadStartupTable(language, folder);
  ScheduledList list;
  list.Build(folder, clock::Today());
  for (const ScheduledRow& r : list.Rows())
    io.out << r.domain << '\t' << r.project << '\t' << r.submitDate << '\t' << r.time << '\n';
  io.out << language.Lookup("label13") << ' ' << list.Count() << '\n';
  for (const std::string& p : list.Problems()) io.err << "quorvex-summit: schedule: " << p << '\n';
  return list.Problems().empty() ? kExitOk : kExitFailure;
}

// Stop Scheduler on the folder: [Application] schedule off and the autostart entry removed.
int StopCommand(const TAppFolder& folder, TCommandLineIo io) {
  TSummit summit(folder);
  LoadStartupTable(summit.state.languageTable, folder);
  TTerminalAnswerer answerer(io.in, io.err, summit.state.applicationTitle);
  TSummitServices services;
  services.dialogs = &answerer;
  summit.Connect(std::move(services));
  TScheduler& scheduler = summit.Scheduler();
  scheduler.OnLogLine = [&](const std::string& line) { io.out << line << '\n'; };
  scheduler.Stop();
  return kExitOk;
}

int RunCommand(const TAppFolder& folder, bool yes, TCommandLineIo io, int frameIntervalMs) {
  // Every question is answered alike; the terminal answerer shows it.
  TSummit summit(folder);
  TTerminalAnswerer answerer(yes ? mbYes : mbNo, io.err, summit.state.applicationTitle);
  if (!summit.Start(answerer)) {
    summit.catalogue.Close();
    return kExitFailure;
  }
  // The desktop's notices when a session bus is there (a terminal in a desktop session);
  // nothing otherwise: a service started without a desktop has no one to tell.
  const std::unique_ptr<INotifier> notifier = SessionNotifier();
  TCommandRun commandRun(summit, answerer, io.out, notifier.get());
  TRunControl& run = commandRun.run;

  int code = kExitFailure;
  try {
    // Made after the start-up, so the folder's [Application] schedule restarts nothing:
    // the command starts the scheduler itself.
    TSchedulerPlatform platform;
    platform.timer = std::make_unique<TQtFrameTimer>(frameIntervalMs);
    TScheduler& scheduler = summit.AttachScheduler(run, summit.Connection(), summit.Internet(),
                                                   answerer, std::move(platform));
    scheduler.OnLogLine = [&](const std::string& line) {
      io.out << line << '\n';
      io.out.flush();
    };
    QEventLoop loop;
    bool stopping = false;
    // A signal ends the scheduler as the end of the program would: [Application] schedule
    // and the autostart entry stay, and a run under way is stopped with its history and
    // report written.
    const TInterruptWatch interrupt({SIGINT, SIGTERM}, [&](int) {
      if (stopping) return;
      stopping = true;
      io.err << "quorvex-summit: schedule: stopped\n";
      scheduler.Halt();
      if (run.Buttons().stop) run.Stop();
      // The stopped entry's last requests end before the command does.
      if (run.LiveRequests() == 0) loop.quit();
    });
    const TSubscription quiet = run.OnQuiet.Subscribe([&] {
      if (stopping && run.LiveRequests() == 0) loop.quit();
    });
    if (!interrupt.Watching()) throw std::runtime_error("cannot watch for Ctrl-C");
    scheduler.Start();
    loop.exec();
    code = commandRun.failedEntries == 0 ? kExitOk : kExitFailure;
  } catch (const std::exception& e) {
    io.err << "quorvex-summit: schedule: " << e.what() << '\n';
  }
  summit.catalogue.Close();
  return code;
}

}  // namespace

int RunScheduleCommand(const TAppFolder& folder, const std::vector<std::string>& args,
                       TCommandLineIo io, int frameIntervalMs) {
  if (args.empty()) return ScheduleUsage(io.err, "list, run or stop is needed");
  const std::string& what = args[0];
  if (what == "list") {
    if (args.size() != 1) return ScheduleUsage(io.err, "list takes no arguments");
    return ListCommand(folder, io);
  }
  if (what == "stop") {
    if (args.size() != 1) return ScheduleUsage(io.err, "stop takes no arguments");
    return StopCommand(folder, io);
  }
  if (what == "run") {
    bool yes = false;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--yes" || args[i] == "-y")
        yes = true;
      else
        return ScheduleUsage(io.err, "unknown argument " + args[i]);
    }
    return RunCommand(folder, yes, io, frameIntervalMs);
  }
  return ScheduleUsage(io.err, "unknown sub-command " + what);
}

}  // namespace qs
