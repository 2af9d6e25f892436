#include "app/updatenotices.h"

#include <QtGlobal>

namespace qs {

TUpdateNotices::TUpdateNotices(const TAppState& state, TNotifications& notifications,
                               IInternetConnection& internet)
    : state_(state), notifications_(notifications), internet_(internet), watch_(state.folder) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
  listening_ += watch_.OnNews.Subscribe(
      [this](int64_t number) { notifications_.DatabaseUpdateAvailable(number); });
  // The desktop program keeps no log of its own: the one line goes where Qt's messages go
  // (standard error, which the desktop session keeps).
  listening_ += watch_.OnFailed.Subscribe([](const std::string& why) {
    qInfo("Quorvex Summit: the database update check failed: %s", why.c_str());
  });
  listening_ += watch_.OnDone.Subscribe([this] { LookEnded(); });
}

void TUpdateNotices::Start(int firstLookMSecs) {
  timer_.start(firstLookMSecs);
}

void TUpdateNotices::Look() {
  // A look under way sets the next one when it ends.
  if (watch_.Busy()) return;
  bool started = false;
  try {
    // Only while notices are on: the look is there for the notice alone, so with them off
    // the update server is never asked.
    if (TNotifications::Enabled(state_.folder) && internet_.Connected())
      started = watch_.CheckIfDue();
  } catch (const std::exception& e) {
    qInfo("Quorvex Summit: the database update check failed: %s", e.what());
  }
  // A look started ends through the watch's OnDone.
  if (!started) LookEnded();
}

void TUpdateNotices::LookEnded() {
  qint64 wait = kLongestWaitMSecs;
  try {
    wait = watch_.UntilDue();
  } catch (const std::exception&) {
    // A settings file that cannot be read now is read again at the longest wait.
  }
  // Still due after a look: notices are off, no connection, or the look's time could not be
  // stored (and waiting the longest keeps such a folder from asking again and again).
  if (wait <= 0 || wait > kLongestWaitMSecs) wait = kLongestWaitMSecs;
  timer_.start(static_cast<int>(wait));
  if (OnLookEnded) OnLookEnded();
}

}  // namespace qs
