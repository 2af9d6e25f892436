// How the program reaches the internet: the proxy every HTTP client uses, the time-out and
// number of parallel submission requests, the dial-up options of the scheduler and the
// connectivity check made before network work starts. The values live in \dfd.ini; the
// Options dialog shows them through this object.
#pragma once

#include <string>

#include "base/appfolder.h"
#include "base/dialogs.h"
#include "base/langtable.h"
#include "net/numberfield.h"
#include "net/webconnect.h"
#include "platform/internetconnection.h"

namespace qs {

struct SettingKey;

class THttpCli;

// The effective proxy: all four empty when the user is not behind a proxy.
struct TProxyValues {
  std::string host, port, username, password;
  bool operator==(const TProxyValues&) const = default;
};

// The proxy panel: the four fields, the choice "I am behind a firewall or proxy", and the
// file of extra trusted certificates ([Security] cafile).
struct TProxyPanel {
  TProxyValues fields;
  bool behindProxy = false;
  std::string caFile;
};

class TConnectionSettings {
 public:
  explicit TConnectionSettings(TAppFolder folder);

  // Reads [Proxy]: KeyProxy decides; when it is off the four values are empty whatever the
  // file holds. The panel shows what was read.
  //
  // Every window and command reads this before its clients connect, so the same read also
  // takes [Security] cafile and makes it the extra trusted certificates of every client
  // (SetExtraCaFile): one setting for the whole program, like the proxy.
  TProxyValues ReadProxy();
  const TProxyPanel& ProxyPanel() const { return panel_; }
  TProxyPanel& EditProxyPanel() { return panel_; }
  // Why Apply must refuse the panel, as the message to show; empty when it can be stored.
  // Behind a proxy, the port (and a port written after the host, "host:port") is empty or a
  // whole number from 1 to 65535; a trusted certificates file, when one is named, exists,
  // can be read and holds at least one PEM certificate. Each message names the value.
  static std::string ValidateProxyPanel(const TProxyPanel& panel, const TLanguageTable& language);
  // Apply on the proxy panel (once ValidateProxyPanel found nothing): writes the four fields
  // (ProxyHost, ProxyPassword, ProxyPort, ProxyUserName), then KeyProxy and [Security] cafile,
  // closes the file and reads it again. Fields left empty because the proxy is off therefore empty
  // the stored values too.
  TProxyValues ApplyProxyPanel();
  // Sets Proxy, ProxyPort, ProxyUsername and ProxyPassword of a client.
  static void ApplyProxyTo(const TProxyValues& proxy, THttpCli& client);

  // Timeout (30 to 120 seconds, 90 when absent) and Ports (1 to 25, 5 when absent): read into
  // the fields when the dialog is created; the run reads the fields; Apply stores them.
  void ReadTimeoutsPorts();
  TNumberField& Timeout() { return timeout_; }
  TNumberField& Ports() { return ports_; }
  void ApplyTimeoutsPorts();

  // Every client's time-outs come from Timeout (`seconds`): as long to reach the server
  // (lookup, connection, tunnel, TLS handshake), as long of silence once the request is
  // sent, and an answer no slower than kSlowestAnswer bytes a second over each such stretch.
  // The rate is far below any working link, dial-up included, and far above a peer that
  // drips a byte now and then to keep a request alive.
  static constexpr int64_t kSlowestAnswer = 256;
  static void ApplyTimeoutsTo(int seconds, THttpCli& client);
  // With the value now in the Timeout field.
  void ApplyTimeoutsTo(THttpCli& client) { ApplyTimeoutsTo(timeout_.Value(), client); }
  // The proxy and the time-outs as the settings file holds them, for the client of a command
  // or of a subsystem that has no Options dialog to ask.
  static void ApplyStoredTo(const TAppFolder& folder, THttpCli& client);

  // The dial-up check boxes: read when the dialog is created, written when clicked.
  struct TDialup {
    bool onDemand = false, conPrompt = false, hangUp = false;
  };
  TDialup ReadDialup();
  void ClickOnDemand(bool checked);
  void ClickConPrompt(bool checked);
  void ClickHangUp(bool checked);

  // True when the system is connected. When not, and `dialogs` is given, shows the message
  // nointernet; the scheduler passes none and skips its pass silently.
  static bool CheckInternet(IInternetConnection& connection, IDialogs* dialogs,
                            const TLanguageTable& language);
  // At every scheduler pass: with OnDemand on, wants a connection (dialling when none is
  // up, with the prompt as ConPrompt says); with it off, makes the component inactive.
  void ConnectForScheduler(TWebConnect& web);
  // At every idle scheduler tick: with "Hangup when finished" checked, gives the connection
  // up (which hangs up only while the component is active and connected).
  static void HangUpWhenIdle(TWebConnect& web, bool hangUpChecked);

 private:
  // One flag of the settings file, written at once.
  void WriteFlag(const SettingKey& key, bool checked);

  TAppFolder folder_;
  TProxyPanel panel_;
  TNumberField timeout_{30, 120, 90};
  TNumberField ports_{1, 25, 5};
};

}  // namespace qs
