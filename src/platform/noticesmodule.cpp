// The notices module (quorvex-summit-notices.so): the D-Bus notifier for the command line,
// which loads it through SessionNotifier() only when a command tells something.
#include <QDBusConnection>
#include <QFileInfo>
#include <type_traits>

#include "platform/notifier.h"
#include "platform/sessionnotices.h"

namespace {

// A connection of its own to the session bus, made from the address as it is when the
// command starts and closed when the command ends, rather than Qt's shared session bus,
// whose address libdbus reads once in a process.
constexpr const char* kConnection = "quorvex-summit-notices";

// DBUS_SESSION_BUS_ADDRESS; without it, as libdbus does, the user's bus of a systemd session.
// Never a bus started for the command (libdbus's X11 autolaunch).
QString SessionBusAddress() {
  const QString named = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!named.isEmpty()) return named;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
    return QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
  return {};
}

class TSessionNotifier : public qs::TDBusNotifier {
 public:
  TSessionNotifier() : TDBusNotifier(kConnection) {}
  ~TSessionNotifier() override { QDBusConnection::disconnectFromBus(kConnection); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) qs::INotifier* QsMakeSessionNotifier() {
  const QString address = SessionBusAddress();
  if (address.isEmpty()) return nullptr;
  if (!QDBusConnection::connectToBus(address, kConnection).isConnected()) {
    QDBusConnection::disconnectFromBus(kConnection);
    return nullptr;
  }
  return new TSessionNotifier();
}

// The entry's type is the one the loader casts to.
static_assert(std::is_same_v<decltype(&QsMakeSessionNotifier), qs::TMakeSessionNotifier>);
