#include "engines/updatewatch.h"

#include "base/clock.h"
#include "engines/databaseupdate.h"
#include "engines/updateinfo.h"
#include "net/connectionsettings.h"
#include "net/receivelimits.h"

namespace qs {

std::string UpdateCheckedText(const QDateTime& moment) {
  return moment.toUTC().toString(Qt::ISODate).toStdString();
}

QDateTime UpdateCheckedTime(std::string_view text) {
  return QDateTime::fromString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                               Qt::ISODate);
}

qint64 UntilUpdateCheckDue(const QDateTime& last, const QDateTime& now) {
  if (!last.isValid()) return 0;
  const qint64 since = last.msecsTo(now);
  if (since < 0 || since >= kUpdateCheckIntervalMSecs) return 0;
  return kUpdateCheckIntervalMSecs - since;
}

bool UpdateIsNews(int64_t local, int64_t server, int64_t told) {
  return server > local && server > told;
}

TUpdateWatch::TUpdateWatch(const TAppFolder& folder) : folder_(folder) {
  http_.SetAgent(std::string(kUpdateAgent));
  http_.OnRequestDone = [this](THttpCli&, THttpRequest, int error) { RequestDone(error); };
}

qint64 TUpdateWatch::UntilDue() const {
  return UntilUpdateCheckDue(UpdateCheckedTime(ReadSettingText(folder_, kUpdateCheckedSetting)),
                             clock::Now());
}

bool TUpdateWatch::CheckIfDue() {
  if (busy_ || http_.State() != THttpState::Ready) return false;
  std::string url;
  try {
    TSettingsFile settings(folder_);
    if (UntilUpdateCheckDue(UpdateCheckedTime(settings->Text(kUpdateCheckedSetting)),
                            clock::Now()) > 0)
      return false;
    settings->WriteText(kUpdateCheckedSetting, UpdateCheckedText(clock::Now()));
    url = settings->Text(setting::kUpdateUrl);
    const std::string lang = settings->Text(setting::kLang);
    settings.Close();
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += UpdateCheckPath(lang);
    TConnectionSettings::ApplyStoredTo(folder_, http_);
  } catch (const std::exception& e) {
    busy_ = true;
    Fail(e.what());
    return true;
  }
  busy_ = true;
  body_.clear();
  stream_.close();
  stream_.setBuffer(&body_);
  stream_.open(QIODevice::WriteOnly);
  http_.SetRcvdStream(&stream_);
  http_.SetRcvdStreamLimit(receive_limit::kUpdateInfo);
  http_.SetURL(url);
  try {
    http_.Get();
  } catch (const THttpCliError& e) {
    Fail(e.what());
  }
  return true;
}

void TUpdateWatch::RequestDone(int error) {
  stream_.close();
  if (error != 0 || http_.StatusCode() != 200) {
    Fail(http_.URL() + ": " + std::to_string(http_.StatusCode()) + " " + http_.ReasonPhrase());
    return;
  }
  try {
    Answered();
  } catch (const std::exception& e) {
    Fail(e.what());
    return;
  }
  End();
}

void TUpdateWatch::Answered() {
  const auto answer =
      ReadKeyValues(std::string_view(body_.constData(), static_cast<size_t>(body_.size())));
  const int64_t server = VersionOf(answer, "update");
  TSettingsFile settings(folder_);
  const int64_t local = VersionNumber(settings->Text(setting::kUpdate));
  const int64_t told = VersionNumber(settings->Text(kUpdateToldSetting));
  const bool news = UpdateIsNews(local, server, told);
  if (news) settings->WriteText(kUpdateToldSetting, std::to_string(server));
  settings.Close();
  if (news && OnNews) OnNews(server);
}

void TUpdateWatch::Fail(const std::string& why) {
  if (OnFailed) OnFailed(why);
  End();
}

void TUpdateWatch::End() {
  body_.clear();
  busy_ = false;
  if (OnDone) OnDone();
}

}  // namespace qs
