// The quiet look at the update server behind the "a database update is available" notice:
// it asks the check the Update button asks first (never an archive), at most once a day, and
// reports a newer database update once per server number. It shows nothing itself; the
// wiring decides when to look and tells the user.
//
// Kept in the settings file, [Application]:
//   updatechecked  when the server was last asked, ISO 8601 in UTC ("2026-12-14T08:00:00Z")
//   updatetold     the server's update number reported last
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/appfolder.h"
#include "base/event.h"
#include "net/httpcli.h"
#include "store/settings.h"

namespace qs {

// The time is the program's own, never shown, so it is written in one fixed form rather than
// in the user's regional formats: a change of locale or of time zone reads it the same.
inline constexpr SettingKey kUpdateCheckedSetting{"Application", "updatechecked", SettingType::Text,
                                                  ""};
inline constexpr SettingKey kUpdateToldSetting{"Application", "updatetold",
                                               SettingType::IntegerText, "0"};

// A day between two looks at the server.
inline constexpr qint64 kUpdateCheckIntervalMSecs = 24LL * 60 * 60 * 1000;

// The stored form of a check's time, and the time a stored text gives (invalid when the text
// is empty or no such time).
std::string UpdateCheckedText(const QDateTime& moment);
QDateTime UpdateCheckedTime(std::string_view text);

// Milliseconds from `now` until the server may be asked again after a look at `last`: 0 when
// it may be asked now. Never asked (`last` invalid) is due; so is a `last` ahead of `now`,
// which only a clock put back can give, and which would otherwise keep the look away for as
// long as the clock was wrong.
qint64 UntilUpdateCheckDue(const QDateTime& last, const QDateTime& now);

// Whether the server's update number is news: newer than the installed update (`local`) and
// than the number reported before (`told`).
bool UpdateIsNews(int64_t local, int64_t server, int64_t told);

class TUpdateWatch {
 public:
  explicit TUpdateWatch(const TAppFolder& folder);
  TUpdateWatch(const TUpdateWatch&) = delete;
  TUpdateWatch& operator=(const TUpdateWatch&) = delete;

  // Asks the server's check when a day has passed since the last look (in any copy of the
  // program on this folder), with the proxy and time-outs of the Options. The time of the
  // look is stored as it starts: a server that fails is asked again a day later, not at every
  // start. False when nothing was started (not due, or a look under way); the settings file
  // that cannot be read or written ends the look at once with OnFailed.
  bool CheckIfDue();
  bool Busy() const { return busy_; }

  // Milliseconds until CheckIfDue() would ask the server, from the stored time of the last
  // look.
  qint64 UntilDue() const;

  THttpCli& Http() { return http_; }

  // The server offers update `number`, which is news; it is stored as told before the event,
  // so no later look reports it again.
  TEvent<int64_t> OnNews;
  // The look failed: why (the server unreachable or its answer unusable).
  TEvent<const std::string&> OnFailed;
  // A started look has ended, after OnNews or OnFailed.
  TEvent<> OnDone;

 private:
  void RequestDone(int error);
  void Answered();
  void Fail(const std::string& why);
  void End();

  TAppFolder folder_;
  THttpCli http_;
  QByteArray body_;
  QBuffer stream_;
  bool busy_ = false;
};

}  // namespace qs
