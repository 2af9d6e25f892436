// The notices the program gives outside its window: a scheduled run ended (with its OK,
// Failed and Timeout counts), a scheduled run could not start for want of a connection, an
// IndexNow engine refused what a scheduled run sent, a newer database update is available.
// Each event is told once, and not at all while [Application] notify is off.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <set>
#include <string>

#include "base/appstate.h"
#include "platform/notifier.h"
#include "store/settings.h"
#include "submit/runentry.h"

namespace qs {

// On unless the user switched notices off (Options).
inline constexpr SettingKey kNotifySetting{"Application", "notify", SettingType::Flag, "1"};

class TNotifications {
 public:
  TNotifications(const TAppState& state, INotifier& notifier)
      : state_(state), notifier_(notifier) {}

  static bool Enabled(const TAppFolder& folder);
  static void SetEnabled(const TAppFolder& folder, bool on);

  void ScheduledRunEnded(const RunEntry& entry);
  void ScheduledRunNotStarted(const std::string& domain, const std::string& project,
                              const QDateTime& due);
  // An IndexNow engine refused what a scheduled run sent for `domain`; `answer` says what it
  // answered and what to fix.
  void IndexNowRefused(const std::string& domain, const std::string& answer);
  // The update server offers database update `number`, newer than the one installed.
  void DatabaseUpdateAvailable(int64_t number);

  // How many notices were given (tests).
  int Given() const { return given_; }

 private:
  void Give(const std::string& event, const std::string& titleKey, const std::string& body);

  const TAppState& state_;
  INotifier& notifier_;
  std::set<std::string> told_;
  int given_ = 0;
};

}  // namespace qs
