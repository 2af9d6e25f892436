// Finding a domain's changed pages: every address is fetched (GET, through the program's
// HTTP client, the user's proxy, several requests at once), each body hashed as it arrives,
// and the answer compared with what the ledger kept.
#pragma once

#include <QCryptographicHash>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "indexnow/changeledger.h"
#include "net/connectionsettings.h"

namespace qs {

class THttpCli;

// What one page answered.
struct TPageCheck {
  enum class TKind {
    Fetched,     // a 2xx answer: `fingerprint` is its body's
    Gone,        // 404 or 410
    Redirected,  // sent elsewhere: `target`
    Failed,      // no answer, a time-out, another status: `reason`
  };
  std::string url;
  TKind kind = TKind::Failed;
  int status = 0;
  std::string fingerprint;  // SHA-256 in hexadecimal
  bool cut = false;         // the body was longer than the fingerprint reads
  std::string lastModified, etag;
  std::string target;
  std::string reason;
};

// The ledger line after a check: nothing when the check tells nothing about the page (it
// redirected or failed). A page seen for the first time is new; another fingerprint, or a
// page back after it was gone, is changed; a page that answers 404 or 410 is deleted until
// it was sent once and then left alone; a page still waiting to be sent stays so.
std::optional<TLedgerEntry> LedgerAfterCheck(const TLedgerEntry* before, const TPageCheck& check,
                                             const QDateTime& now);

class TChangeFinder {
 public:
  // The fingerprint reads this much of a page; the rest is not fetched.
  static constexpr int64_t kMaxPageBytes = 16 * 1024 * 1024;

  TChangeFinder();
  ~TChangeFinder();
  TChangeFinder(const TChangeFinder&) = delete;
  TChangeFinder& operator=(const TChangeFinder&) = delete;

  // Fetches `urls`, `ports` at a time (1 to 25), each within `timeoutMs`. OnPageChecked comes
  // once per URL, then OnDone once, all from the event loop. A check under way is dropped.
  void Start(std::vector<std::string> urls, const TProxyValues& proxy, int ports, int timeoutMs);
  // Ends the check: requests under way are dropped and OnDone comes with `stopped`.
  void Stop();
  bool Running() const { return running_; }
  void SetMaxPageBytes(int64_t bytes) { maxPageBytes_ = bytes; }  // tests make it small

  // The page, how many were checked so far, of how many.
  TEvent<const TPageCheck&, int, int> OnPageChecked;
  TEvent<bool> OnDone;  // whether Stop() ended it

 private:
  struct TSlot {
    std::unique_ptr<THttpCli> client;
    QTimer timer;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    TPageCheck check;
    int64_t read = 0;
    bool timedOut = false;
  };
  void Fill();
  void Begin(TSlot& slot, size_t index);
  void Ended(TSlot& slot, int error);

  std::vector<std::string> urls_;  // the addresses not yet taken, from address dropped_ on
  size_t dropped_ = 0;             // addresses taken and let go of
  size_t total_ = 0;
  std::vector<std::unique_ptr<TSlot>> slots_;
  TProxyValues proxy_;
  int timeoutMs_ = 30000;
  int64_t maxPageBytes_ = kMaxPageBytes;
  size_t next_ = 0;
  int checked_ = 0;
  int busy_ = 0;
  bool running_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qs
