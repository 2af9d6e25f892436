// A domain's IndexNow change ledger: for every page of the domain, what it was when last
// looked at, when it changed, and what the engines answered when it was sent.
//
// One file per domain beside its project files (indexnow.ldg), plain UTF-8 text, one page a
// line, fields separated by tabs:
//
//   url state fingerprint last-modified etag changed sent endpoint answer attempts flags
//
// `state` is new, changed, unchanged, deleted, sent or refused; `fingerprint` the SHA-256 of
// the page's body in hexadecimal; `changed` and `sent` are UTC times in ISO 8601
// (2026-12-13T08:30:00Z) or empty; `answer` the last HTTP status an endpoint gave (0: none);
// `flags` a comma-separated list of `gone` (the page answered 404 or 410) and `cut` (the
// page was longer than the fingerprint reads). Lines starting with "#" are comments. The
// file is written whole through the atomic writer, under the store lock; a damaged line is
// left out of what is read, and the next write drops it.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"

namespace qs {

enum class TLedgerState { New, Changed, Unchanged, Deleted, Sent, Refused };

std::string_view LedgerStateName(TLedgerState state);
std::optional<TLedgerState> LedgerStateOf(std::string_view name);

struct TLedgerEntry {
  std::string url;
  TLedgerState state = TLedgerState::New;
  std::string fingerprint;
  std::string lastModified, etag;  // as the page's last answer gave them
  QDateTime changed;               // UTC; invalid: not known
  QDateTime sent;                  // UTC, when an endpoint last took it; invalid: never
  std::string endpoint;            // of the last answer
  int answer = 0;
  int attempts = 0;  // requests that carried it since it last changed
  bool gone = false;
  bool cut = false;

  // Waiting to be sent: changed, new or deleted and not yet taken by an engine.
  bool Pending() const;
  bool operator==(const TLedgerEntry&) const = default;
};

class TChangeLedger {
 public:
  // A line longer than this is damaged: no page address comes near it.
  static constexpr size_t kMaxLineBytes = 16 * 1024;

  // The file's lines; a damaged line is left out and counted.
  static TChangeLedger Parse(std::string_view text, int* damaged = nullptr);
  std::string Text() const;

  // The file of `domain`: \data\domains\projects\<domain>\indexnow.ldg.
  static std::string FileOf(const TAppFolder& folder, std::string_view domain);
  // Reads the file (none: an empty ledger). Throws IoError when it cannot be read (a folder,
  // no permission). Damaged lines are counted in `damaged`.
  static TChangeLedger Read(const std::string& path, int* damaged = nullptr);
  // Under the file's lock: reads the file as it is now, puts `changes` in place of the lines
  // of the same URL (or adds them), writes it whole. Gives the ledger written.
  static TChangeLedger Store(const std::string& path, const std::vector<TLedgerEntry>& changes);

  // The lines in the order of their URLs; each entry is its own key, so a URL is kept once.
  struct TByUrl {
    using is_transparent = void;
    bool operator()(const TLedgerEntry& a, const TLedgerEntry& b) const { return a.url < b.url; }
    bool operator()(const TLedgerEntry& a, std::string_view b) const { return a.url < b; }
    bool operator()(std::string_view a, const TLedgerEntry& b) const { return a < b.url; }
  };
  using TEntries = std::set<TLedgerEntry, TByUrl>;

  const TLedgerEntry* Find(std::string_view url) const;
  void Put(TLedgerEntry entry);
  const TEntries& Entries() const { return entries_; }
  size_t Size() const { return entries_.size(); }

  // When the page at `url` was last seen to change; nothing when it is not in the ledger or
  // no change time is known.
  std::optional<QDateTime> ChangeTimeOf(std::string_view url) const;
  // Takes `when` as the change time of `url` if it is later than the one kept (or none is);
  // a URL not in the ledger is added as new, to be looked at by the next check. Gives whether
  // anything changed.
  bool SeedChangeTime(std::string_view url, const QDateTime& when);

 private:
  TEntries entries_;
};

// The same for another subsystem that knows only the domain: each reads or stores the file
// in one step under its lock. SeedLedgerChangeTimes gives how many URLs took their time.
std::optional<QDateTime> LedgerChangeTime(const TAppFolder& folder, std::string_view domain,
                                          std::string_view url);
int SeedLedgerChangeTimes(const TAppFolder& folder, std::string_view domain,
                          const std::map<std::string, QDateTime>& times);

// The ledger as CSV with a header line: url,state,fingerprint,changed,sent,endpoint,answer,
// attempts. Fields with a comma, a quote or a line end are quoted.
std::string LedgerCsv(const TChangeLedger& ledger);

// A ledger time as written: ISO 8601 in UTC to the second, or empty for an invalid time.
std::string LedgerTimeText(const QDateTime& time);

}  // namespace qs
