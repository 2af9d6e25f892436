#include "app/notifications.h"

#include "base/clock.h"
#include "platform/regional.h"

namespace qs {

bool TNotifications::Enabled(const TAppFolder& folder) {
  return ReadSettingText(folder, kNotifySetting) != "0";
}

void TNotifications::SetEnabled(const TAppFolder& folder, bool on) {
  WriteSettingText(folder, kNotifySetting, on ? "1" : "0");
}

void TNotifications::Give(const std::string& event, const std::string& titleKey,
                          const std::string& body) {
  // Read at each event: the switch may have been changed by another copy of the program.
  if (!Enabled(state_.folder) || !told_.insert(event).second) return;
  ++given_;
  notifier_.Notify(state_.languageTable.Lookup(titleKey), body);
}

void TNotifications::ScheduledRunEnded(const RunEntry& entry) {
  // A project is submitted at most once a day: its end on a day is one event.
  Give("ended|" + entry.domain + "|" + entry.project + "|" +
           clock::Today().toString(Qt::ISODate).toStdString(),
       "notifyrunended",
       entry.DisplayText() + "\n" + entry.lines[kOkLine] + "  " + entry.lines[kFailedLine] + "  " +
           entry.lines[kTimeoutLine]);
}

void TNotifications::ScheduledRunNotStarted(const std::string& domain, const std::string& project,
                                            const QDateTime& due) {
  // The scheduler finds it again at every tick while the connection is down: one notice
  // for each time it was due.
  Give("notstarted|" + domain + "|" + project + "|" + due.toString(Qt::ISODate).toStdString(),
       "notifynotstarted",
       domain + " [" + project + "]\n" + regional::FormatDate(due.date()) + " " +
           regional::FormatTime(due.time()));
}

void TNotifications::IndexNowRefused(const std::string& domain, const std::string& answer) {
  // A refusal repeats at every scheduled run until the key is mended: one notice a day for
  // each domain and answer.
  Give("indexnow|" + domain + "|" + answer + "|" +
           clock::Today().toString(Qt::ISODate).toStdString(),
       "notifyindexnow", domain + "\n" + answer);
}

void TNotifications::DatabaseUpdateAvailable(int64_t number) {
  Give("update|" + std::to_string(number), "notifyupdate",
       state_.languageTable.Lookup("notifyupdatehow"));
}

}  // namespace qs
