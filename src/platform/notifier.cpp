#include "platform/notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace qs {

namespace {
QDBusConnection Bus(const std::string& name) {
  return name.empty() ? QDBusConnection::sessionBus()
                      : QDBusConnection(QString::fromStdString(name));
}
}  // namespace

TDBusNotifier::TDBusNotifier(std::string busName,
                             std::function<void(const std::string&, const std::string&)> fallback,
                             std::string applicationName)
    : busName_(std::move(busName)),
      fallback_(std::move(fallback)),
      applicationName_(std::move(applicationName)),
      pending_(std::make_unique<QObject>()) {}

TDBusNotifier::~TDBusNotifier() = default;

void TDBusNotifier::Notify(const std::string& title, const std::string& body) {
  QDBusConnection bus = Bus(busName_);
  if (!bus.isConnected()) {
    if (fallback_) fallback_(title, body);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
  // a new notice each time, the desktop's own time-out.
  call << QString::fromStdString(applicationName_) << 0u << QStringLiteral("com.quorvex.Summit")
       << QString::fromStdString(title) << QString::fromStdString(body) << QStringList()
       << QVariantMap() << -1;
  // Asynchronous, so a slow or missing service never holds the event loop; a service that
  // is not there answers with an error, and the notice goes to the stand-in.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), pending_.get());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [fallback = fallback_, title, body](QDBusPendingCallWatcher* w) {
                     if (w->isError() && fallback) fallback(title, body);
                     w->deleteLater();
                   });
}

}  // namespace qs
