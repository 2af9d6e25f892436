// The desktop program's look for database updates, for the "a database update is available"
// notice: a little after the window shows, and again whenever a day has passed since the last
// look (by any copy of the program on the folder), for as long as it runs. A look that fails
// is silent: it is tried again a day later. Without a connection the server is not asked and
// the day's look is kept for the next wait.
#pragma once

#include <QTimer>
#include <cstdint>

#include "app/notifications.h"
#include "base/appstate.h"
#include "base/event.h"
#include "engines/updatewatch.h"
#include "platform/internetconnection.h"

namespace qs {

class TUpdateNotices {
 public:
  // The first look waits this long after Start(): the window and the start-up's own work
  // (the scheduler's restart, the user's first clicks) come first.
  static constexpr int kFirstLookMSecs = 60 * 1000;
  // The longest wait between two looks at the settings file: notices switched on, or a look
  // by another copy of the program, are seen within it.
  static constexpr int kLongestWaitMSecs = 60 * 60 * 1000;

  TUpdateNotices(const TAppState& state, TNotifications& notifications,
                 IInternetConnection& internet);
  TUpdateNotices(const TUpdateNotices&) = delete;
  TUpdateNotices& operator=(const TUpdateNotices&) = delete;

  // Sets the next look `firstLookMSecs` from now. The looks end with the object.
  void Start(int firstLookMSecs = kFirstLookMSecs);

  TUpdateWatch& Watch() { return watch_; }

  // A look has ended: the server answered or failed, or it was not asked (not due, or notices
  // off). The next look is set before it is raised.
  TEvent<> OnLookEnded;

 private:
  void Look();
  void LookEnded();

  const TAppState& state_;
  TNotifications& notifications_;
  IInternetConnection& internet_;
  TUpdateWatch watch_;
  QTimer timer_;
  TSubscriptions listening_;
};

}  // namespace qs
