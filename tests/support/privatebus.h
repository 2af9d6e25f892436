// A session bus of a test's own (a dbus-daemon started for it) and a notification service on
// it that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <vector>

#include "platform/notifier.h"

namespace qs::test {

// org.freedesktop.Notifications as a desktop offers it: records each Notify (and who sent it)
// and answers with a notice number.
class FakeNotificationService : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != TDBusNotifier::kService || message.member() != "Notify")
      return false;
    calls.push_back(message.arguments());
    senders.push_back(message.service());
    connection.send(message.createReply(QVariant::fromValue(uint(calls.size()))));
    return true;
  }
  // Runs the event loop until `count` calls are in, or five seconds have passed.
  bool WaitForCalls(size_t count) const {
    QDeadlineTimer bound(5000);
    while (calls.size() < count && !bound.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return calls.size() >= count;
  }
  std::vector<QList<QVariant>> calls;
  std::vector<QString> senders;  // the unique bus name of each call's sender
};

// A session bus of its own for one test: dbus-daemon in the foreground, ended at the end.
class PrivateBus {
 public:
  PrivateBus() {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!daemon_.waitForStarted(5000)) return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  bool Running() const { return !address_.isEmpty(); }
  // What DBUS_SESSION_BUS_ADDRESS names for a process that is to use this bus.
  const QString& Address() const { return address_; }
  QDBusConnection Connect(const QString& name) {
    names_.push_back(name);
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QProcess daemon_;
  QString address_;
  std::vector<QString> names_;
};

inline void NeedBus(const PrivateBus& bus) {
  if (bus.Running()) return;
  if (qEnvironmentVariableIsSet("CI")) FAIL() << "dbus-daemon did not start";
  GTEST_SKIP() << "no dbus-daemon (scripts/bootstrap installs it)";
}

}  // namespace qs::test
