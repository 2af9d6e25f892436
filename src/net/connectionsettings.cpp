#include "net/connectionsettings.h"

#include "net/httpcli.h"
#include "net/httpurl.h"
#include "net/tlstrust.h"
#include "store/settings.h"

namespace qs {

TConnectionSettings::TConnectionSettings(TAppFolder folder) : folder_(std::move(folder)) {}

TProxyValues TConnectionSettings::ReadProxy() {
  using namespace setting;
  TProxyPanel panel;
  {
    TSettingsFile file(folder_);
    panel.behindProxy = file->Flag(kKeyProxy);
    if (panel.behindProxy) {
      panel.fields.host = file->Text(kProxyHost);
      panel.fields.port = file->Text(kProxyPort);
      panel.fields.password = file->Text(kProxyPassword);
      panel.fields.username = file->Text(kProxyUsername);
    }
    panel.caFile = file->Text(kCaFile);
    file.Close();
  }
  SetExtraCaFile(panel.caFile);
  panel_ = panel;
  return panel.fields;
}

std::string TConnectionSettings::ValidateProxyPanel(const TProxyPanel& panel,
                                                    const TLanguageTable& language) {
  auto named = [&](std::string_view key, const std::string& value) {
    return language.Lookup(key) + " " + value;
  };
  if (panel.behindProxy) {
    // The client takes the port written after the host before the port field.
    const std::string& host = panel.fields.host;
    const size_t colon = host.find(':');
    const std::string port =
        colon == std::string::npos ? panel.fields.port : host.substr(colon + 1);
    if (PortNumber(port, 1) == 0) return named("badproxyport", port);
  }
  if (!panel.caFile.empty()) {
    switch (CheckCaFile(panel.caFile)) {
      case TCaFileState::Missing:
        return named("cafilemissing", panel.caFile);
      case TCaFileState::Unreadable:
        return named("cafileunreadable", panel.caFile);
      case TCaFileState::NoCertificate:
        return named("cafilenocert", panel.caFile);
      case TCaFileState::Usable:
        break;
    }
  }
  return {};
}

TProxyValues TConnectionSettings::ApplyProxyPanel() {
  using namespace setting;
  const TProxyPanel panel = panel_;
  TSettingsFile file(folder_);
  file->WriteText(kProxyHost, panel.fields.host);
  file->WriteText(kProxyPassword, panel.fields.password);
  file->WriteText(kProxyPort, panel.fields.port);
  file->WriteText(kProxyUsername, panel.fields.username);
  file->WriteFlag(kKeyProxy, panel.behindProxy);
  file->WriteText(kCaFile, panel.caFile);
  file.Close();
  return ReadProxy();
}

void TConnectionSettings::ApplyProxyTo(const TProxyValues& proxy, THttpCli& client) {
  client.SetProxy(proxy.host);
  client.SetProxyPort(proxy.port);
  client.SetProxyUsername(proxy.username);
  client.SetProxyPassword(proxy.password);
}

void TConnectionSettings::ApplyTimeoutsTo(int seconds, THttpCli& client) {
  THttpTimeouts t;
  t.connectMs = seconds * 1000;
  t.idleMs = seconds * 1000;
  t.minBytesPerSecond = kSlowestAnswer;
  client.SetTimeouts(t);
}

void TConnectionSettings::ApplyStoredTo(const TAppFolder& folder, THttpCli& client) {
  TConnectionSettings settings(folder);
  ApplyProxyTo(settings.ReadProxy(), client);
  settings.ReadTimeoutsPorts();
  settings.ApplyTimeoutsTo(client);
}

void TConnectionSettings::ReadTimeoutsPorts() {
  using namespace setting;
  TSettingsFile file(folder_);
  ports_.SetValue(file->Number(kPorts));
  timeout_.SetValue(file->Number(kTimeout));
  file.Close();
}

void TConnectionSettings::ApplyTimeoutsPorts() {
  using namespace setting;
  const int timeout = timeout_.Value();
  const int ports = ports_.Value();
  TSettingsFile file(folder_);
  file->WriteNumber(kTimeout, timeout);
  file->WriteNumber(kPorts, ports);
  file.Close();
}

TConnectionSettings::TDialup TConnectionSettings::ReadDialup() {
  using namespace setting;
  TSettingsFile file(folder_);
  TDialup d;
  d.onDemand = file->Flag(kOnDemand);
  d.conPrompt = file->Flag(kConPrompt);
  d.hangUp = file->Flag(kHangUp);
  file.Close();
  return d;
}

void TConnectionSettings::WriteFlag(const SettingKey& key, bool checked) {
  TSettingsFile file(folder_);
  file->WriteFlag(key, checked);
  file.Close();
}
void TConnectionSettings::ClickOnDemand(bool checked) {
  WriteFlag(setting::kOnDemand, checked);
}
void TConnectionSettings::ClickConPrompt(bool checked) {
  WriteFlag(setting::kConPrompt, checked);
}
void TConnectionSettings::ClickHangUp(bool checked) {
  WriteFlag(setting::kHangUp, checked);
}

bool TConnectionSettings::CheckInternet(IInternetConnection& connection, IDialogs* dialogs,
                                        const TLanguageTable& language) {
  if (connection.Connected()) return true;
  if (dialogs) dialogs->Message(language.Lookup("nointernet"), TMsgDlgType::Error);
  return false;
}

void TConnectionSettings::ConnectForScheduler(TWebConnect& web) {
  const TDialup dialup = ReadDialup();
  if (dialup.onDemand) {
    web.SetActive(true);
    web.SetPrompt(dialup.conPrompt);
    web.SetConnect(true);
  } else {
    web.SetActive(false);
    web.SetPrompt(false);
    web.SetConnect(false);
  }
}

void TConnectionSettings::HangUpWhenIdle(TWebConnect& web, bool hangUpChecked) {
  if (hangUpChecked) web.SetConnect(false);
}

}  // namespace qs
