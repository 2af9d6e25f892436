// Notices through the desktop's notification service, on a private session bus (a
// dbus-daemon of the test's own) with a small notification service of the test's own; and
// the stand-in where no service or no bus is there.
#include <gtest/gtest.h>

#include <QTest>

#include "app/notifications.h"
#include "platform/modules.h"
#include "platform/notifier.h"
#include "platform/sessionnotices.h"
#include "support/privatebus.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

using test::FakeNotificationService;
using test::NeedBus;
using test::PrivateBus;

using Notices = std::vector<std::pair<std::string, std::string>>;

TEST(DesktopNotifier, SendsNotifyToTheServiceAndUsesTheStandInWithoutOne) {
  PrivateBus bus;
  NeedBus(bus);
  if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
  Notices standIn;
  auto record = [&](const std::string& title, const std::string& body) {
    standIn.emplace_back(title, body);
  };

  // No service yet: the bus answers with an error, and the notice goes to the stand-in.
  ASSERT_TRUE(bus.Connect("notifier-client").isConnected());
  TDBusNotifier notifier("notifier-client", record);
  notifier.Notify("Scheduled run ended", "dom.example [Index]");
  QTRY_COMPARE_WITH_TIMEOUT(standIn.size(), size_t(1), 5000);
  EXPECT_EQ(standIn[0],
            (std::pair<std::string, std::string>{"Scheduled run ended", "dom.example [Index]"}));

  FakeNotificationService service;
  QDBusConnection desktop = bus.Connect("notification-service");
  ASSERT_TRUE(desktop.registerVirtualObject(TDBusNotifier::kPath, &service));
  ASSERT_TRUE(desktop.registerService(TDBusNotifier::kService));
  notifier.Notify("Título ✓", "línea 1\nlínea 2");
  QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), size_t(1), 5000);
  const QList<QVariant>& args = service.calls[0];
  ASSERT_EQ(args.size(), 8);
  EXPECT_EQ(args[0].toString(), "Quorvex Summit");
  EXPECT_EQ(args[1].toUInt(), 0u);  // a new notice, replacing none
  EXPECT_EQ(args[3].toString(), QString::fromUtf8("Título ✓"));
  EXPECT_EQ(args[4].toString(), QString::fromUtf8("línea 1\nlínea 2"));
  EXPECT_EQ(args[7].toInt(), -1);  // the desktop's own time-out
  QTest::qWait(100);
  EXPECT_EQ(standIn.size(), 1u) << "a delivered notice is not given to the stand-in too";
}

TEST(DesktopNotifier, WithoutABusEveryNoticeGoesToTheStandIn) {
  Notices standIn;
  TDBusNotifier notifier("no such connection", [&](const std::string& t, const std::string& b) {
    standIn.emplace_back(t, b);
  });
  notifier.Notify("A", "B");
  EXPECT_EQ(standIn, (Notices{{"A", "B"}}));
}

// A command's notifier comes from the notices module, on the bus DBUS_SESSION_BUS_ADDRESS
// names as it is asked for; without the module, or without a bus, there is none.
TEST(DesktopNotifier, ACommandsNotifierComesFromTheModuleOnTheNamedSessionBus) {
  PrivateBus bus;
  NeedBus(bus);
  if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
  FakeNotificationService service;
  QDBusConnection desktop = bus.Connect("notification-service");
  ASSERT_TRUE(desktop.registerVirtualObject(TDBusNotifier::kPath, &service));
  ASSERT_TRUE(desktop.registerService(TDBusNotifier::kService));
  struct Restore {
    QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    bool had = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    ~Restore() {
      SetModuleFolder(QS_MODULE_DIR);
      if (had)
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
      else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  } restore;

  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
  std::unique_ptr<INotifier> notifier = SessionNotifier();
  ASSERT_NE(notifier, nullptr);
  notifier->Notify("Scheduled run ended", "dom.example [Index]");
  ASSERT_TRUE(service.WaitForCalls(1));
  EXPECT_EQ(service.calls[0].value(3).toString(), "Scheduled run ended");
  notifier.reset();  // its connection closes: a notifier made next connects anew

  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  EXPECT_EQ(SessionNotifier(), nullptr) << "a bus that does not answer";
  qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
  test::TempFolder noModules;
  SetModuleFolder(noModules.Root());
  EXPECT_EQ(SessionNotifier(), nullptr) << "no module: no notices, and no failure";
  SetModuleFolder(QS_MODULE_DIR);
  EXPECT_NE(SessionNotifier(), nullptr) << "the bus named now";
}

class RecordingNotifier : public INotifier {
 public:
  void Notify(const std::string& title, const std::string& body) override {
    notices.emplace_back(title, body);
  }
  Notices notices;
};

TEST(Notifications, EachEventIsToldOnceAndNothingWhileSwitchedOff) {
  test::TempFolder dir;
  TAppState state;
  state.folder = dir.AppFolder();
  state.languageTable.LoadBuiltin();
  RecordingNotifier notifier;
  TNotifications notices(state, notifier);
  EXPECT_TRUE(TNotifications::Enabled(state.folder)) << "on until switched off";

  RunEntry entry;
  entry.domain = "dom.example";
  entry.project = "/a.htm";
  entry.lines[kOkLine] = "OK: 3";
  entry.lines[kFailedLine] = "Failed: 1";
  entry.lines[kTimeoutLine] = "Timeout: 0";
  const QDateTime due(QDate(2026, 12, 10), QTime(13, 0));
  notices.ScheduledRunNotStarted("dom.example", "/a.htm", due);
  notices.ScheduledRunNotStarted("dom.example", "/a.htm", due);  // the next tick: the same
  notices.ScheduledRunEnded(entry);
  notices.ScheduledRunEnded(entry);
  notices.ScheduledRunNotStarted("dom.example", "/a.htm", due.addDays(7));  // another time due
  const std::string refused = "403 Forbidden: the key is not valid";
  notices.IndexNowRefused("dom.example", refused);
  notices.IndexNowRefused("dom.example", refused);  // the next scheduled run, the same day
  ASSERT_EQ(notifier.notices.size(), 4u);
  EXPECT_EQ(notifier.notices[0].first, state.languageTable.Lookup("notifynotstarted"));
  EXPECT_EQ(notifier.notices[1].first, state.languageTable.Lookup("notifyrunended"));
  EXPECT_EQ(notifier.notices[1].second, "dom.example [/a.htm]\nOK: 3  Failed: 1  Timeout: 0");
  EXPECT_EQ(notifier.notices[3].first, state.languageTable.Lookup("notifyindexnow"));
  EXPECT_EQ(notifier.notices[3].second, "dom.example\n" + refused);

  TNotifications::SetEnabled(state.folder, false);
  EXPECT_FALSE(TNotifications::Enabled(state.folder));
  const QDateTime later = due.addDays(14);
  notices.ScheduledRunNotStarted("dom.example", "/a.htm", later);
  EXPECT_EQ(notifier.notices.size(), 4u);
  TNotifications::SetEnabled(state.folder, true);
  notices.ScheduledRunNotStarted("dom.example", "/a.htm", later);
  EXPECT_EQ(notifier.notices.size(), 5u) << "an event passed over while off is told when on";
}

}  // namespace
}  // namespace qs
