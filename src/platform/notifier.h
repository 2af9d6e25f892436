// Notices outside the window: the desktop's notification service
// (org.freedesktop.Notifications on the session bus), or a stand-in where none runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QObject;

namespace qs {

class INotifier {
 public:
  virtual ~INotifier() = default;
  // Shows a notice with a title and a text. It never waits for the desktop: the notice may
  // be shown (or handed to the stand-in) after the call has returned.
  virtual void Notify(const std::string& title, const std::string& body) = 0;
};

class TDBusNotifier : public INotifier {
 public:
  // `busName`: the name of a bus connection made with QDBusConnection::connectToBus (tests
  // give a private bus), or empty for the session bus. `fallback` gets the notices the bus
  // cannot deliver: no bus, or no notification service on it (the tray's message, say).
  explicit TDBusNotifier(std::string busName = {},
                         std::function<void(const std::string&, const std::string&)> fallback = {},
                         std::string applicationName = "Quorvex Summit");
  ~TDBusNotifier() override;
  TDBusNotifier(const TDBusNotifier&) = delete;
  TDBusNotifier& operator=(const TDBusNotifier&) = delete;

  void Notify(const std::string& title, const std::string& body) override;

  static constexpr const char* kService = "org.freedesktop.Notifications";
  static constexpr const char* kPath = "/org/freedesktop/Notifications";

 private:
  std::string busName_;
  std::function<void(const std::string&, const std::string&)> fallback_;
  std::string applicationName_;
  // Parent of the calls still waiting for the service's answer: a notifier that goes away
  // (a command that ends) lets go of them; what was sent stays sent.
  std::unique_ptr<QObject> pending_;
};

}  // namespace qs
