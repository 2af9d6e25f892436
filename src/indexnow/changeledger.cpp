#include "indexnow/changeledger.h"

#include <charconv>
#include <cstdio>

#include "base/errors.h"
#include "base/filesystem.h"
#include "base/text.h"
#include "projects/domainstore.h"
#include "store/storelock.h"

namespace qs {

namespace {

constexpr std::string_view kHeader =
    "# IndexNow ledger\n"
    "# url\tstate\tfingerprint\tlast-modified\tetag\tchanged\tsent\tendpoint\tanswer\tattempts"
    "\tflags\n";
constexpr size_t kFieldCount = 11;

constexpr std::pair<TLedgerState, std::string_view> kStateNames[] = {
    {TLedgerState::New, "new"},
    {TLedgerState::Changed, "changed"},
    {TLedgerState::Unchanged, "unchanged"},
    {TLedgerState::Deleted, "deleted"},
    {TLedgerState::Sent, "sent"},
    {TLedgerState::Refused, "refused"},
};

// A field as stored: tabs and line ends (which a header value could hold) become blanks.
std::string FieldText(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

// Ledger times are written in one form, YYYY-MM-DDTHH:MM:SSZ, and read by hand: a ledger of
// many pages holds two of them a line, and Qt's general ISO 8601 reading is the slow part of
// reading it. Another valid ISO 8601 text (an edited line) still reads through Qt.
int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<QDateTime> ParseTime(std::string_view text) {
  if (text.empty()) return QDateTime();
  if (text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
      text[16] == ':' && text[19] == 'Z') {
    const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
  }
  const QDateTime time =
      QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())), Qt::ISODate);
  if (!time.isValid()) return std::nullopt;
  return time.toUTC();
}

bool ParseCount(std::string_view text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool Fingerprint(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<TLedgerEntry> ParseLine(std::string_view line) {
  if (line.size() > TChangeLedger::kMaxLineBytes) return std::nullopt;
  std::vector<std::string_view> fields;
  while (true) {
    const size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (fields.size() != kFieldCount || fields[0].empty()) return std::nullopt;
  TLedgerEntry e;
  e.url = fields[0];
  const std::optional<TLedgerState> state = LedgerStateOf(fields[1]);
  if (!state || !Fingerprint(fields[2])) return std::nullopt;
  e.state = *state;
  e.fingerprint = fields[2];
  e.lastModified = fields[3];
  e.etag = fields[4];
  const std::optional<QDateTime> changed = ParseTime(fields[5]);
  const std::optional<QDateTime> sent = ParseTime(fields[6]);
  if (!changed || !sent) return std::nullopt;
  e.changed = *changed;
  e.sent = *sent;
  e.endpoint = fields[7];
  if (!ParseCount(fields[8], e.answer) || !ParseCount(fields[9], e.attempts)) return std::nullopt;
  std::string_view flags = fields[10];
  while (!flags.empty()) {
    const size_t comma = flags.find(',');
    const std::string_view flag = flags.substr(0, comma);
    if (flag == "gone") {
      e.gone = true;
    } else if (flag == "cut") {
      e.cut = true;
    } else {
      return std::nullopt;
    }
    flags = comma == std::string_view::npos ? std::string_view() : flags.substr(comma + 1);
  }
  return e;
}

std::string CsvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string_view LedgerStateName(TLedgerState state) {
  for (const auto& [s, name] : kStateNames) {
    if (s == state) return name;
  }
  return {};
}

std::optional<TLedgerState> LedgerStateOf(std::string_view name) {
  for (const auto& [s, n] : kStateNames) {
    if (n == name) return s;
  }
  return std::nullopt;
}

bool TLedgerEntry::Pending() const {
  return state == TLedgerState::New || state == TLedgerState::Changed ||
         state == TLedgerState::Deleted || state == TLedgerState::Refused;
}

std::string LedgerTimeText(const QDateTime& time) {
  if (!time.isValid()) return {};
  const QDateTime utc = time.timeSpec() == Qt::UTC ? time : time.toUTC();
  const QDate d = utc.date();
  const QTime t = utc.time();
  if (d.year() < 0 || d.year() > 9999) return utc.toString(Qt::ISODate).toStdString();
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(),
                t.hour(), t.minute(), t.second());
  return text;
}

TChangeLedger TChangeLedger::Parse(std::string_view text, int* damaged) {
  TChangeLedger ledger;
  int bad = 0;
  text = WithoutByteOrderMark(text);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<TLedgerEntry> entry = ParseLine(line)) {
      ledger.Put(std::move(*entry));
    } else {
      ++bad;
    }
  }
  if (damaged) *damaged = bad;
  return ledger;
}

std::string TChangeLedger::Text() const {
  std::string out(kHeader);
  out.reserve(entries_.size() * 200 + kHeader.size());
  auto field = [&out](std::string_view value) {
    for (char c : value) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    out += '\t';
  };
  for (const auto& [url, e] : entries_) {
    field(e.url);
    field(LedgerStateName(e.state));
    field(e.fingerprint);
    field(e.lastModified);
    field(e.etag);
    field(LedgerTimeText(e.changed));
    field(LedgerTimeText(e.sent));
    field(e.endpoint);
    field(std::to_string(e.answer));
    field(std::to_string(e.attempts));
    if (e.gone) out += "gone";
    if (e.cut) out += e.gone ? ",cut" : "cut";
    out += '\n';
  }
  return out;
}

std::string TChangeLedger::FileOf(const TAppFolder& folder, std::string_view domain) {
  return TDomainStore(folder).ProjectFolder(domain) + "/indexnow.ldg";
}

TChangeLedger TChangeLedger::Read(const std::string& path, int* damaged) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) {
    if (damaged) *damaged = 0;
    return {};
  }
  return Parse(*bytes, damaged);
}

TChangeLedger TChangeLedger::Store(const std::string& path,
                                   const std::vector<TLedgerEntry>& changes) {
  TStoreLock lock(path);
  TChangeLedger ledger = Read(path);
  for (const TLedgerEntry& e : changes) ledger.Put(e);
  WriteFileAtomically(path, ledger.Text());
  return ledger;
}

const TLedgerEntry* TChangeLedger::Find(std::string_view url) const {
  const auto it = entries_.find(url);
  return it == entries_.end() ? nullptr : &it->second;
}

void TChangeLedger::Put(TLedgerEntry entry) {
  // A URL is one line whatever it held: what a tab or line end would split is a blank.
  if (entry.url.find_first_of("\t\r\n") != std::string::npos) entry.url = FieldText(entry.url);
  if (const auto it = entries_.find(entry.url); it != entries_.end()) {
    it->second = std::move(entry);
    return;
  }
  std::string url = entry.url;
  entries_.emplace(std::move(url), std::move(entry));
}

std::optional<QDateTime> TChangeLedger::ChangeTimeOf(std::string_view url) const {
  const TLedgerEntry* e = Find(url);
  if (!e || !e->changed.isValid()) return std::nullopt;
  return e->changed;
}

bool TChangeLedger::SeedChangeTime(std::string_view url, const QDateTime& when) {
  if (!when.isValid() || url.empty()) return false;
  const QDateTime utc = when.toUTC();
  if (const TLedgerEntry* e = Find(url)) {
    if (e->changed.isValid() && e->changed >= utc) return false;
    TLedgerEntry later = *e;
    later.changed = utc;
    Put(std::move(later));
    return true;
  }
  TLedgerEntry e;
  e.url = url;
  e.state = TLedgerState::New;
  e.changed = utc;
  Put(std::move(e));
  return true;
}

std::optional<QDateTime> LedgerChangeTime(const TAppFolder& folder, std::string_view domain,
                                          std::string_view url) {
  return TChangeLedger::Read(TChangeLedger::FileOf(folder, domain)).ChangeTimeOf(url);
}

int SeedLedgerChangeTimes(const TAppFolder& folder, std::string_view domain,
                          const std::map<std::string, QDateTime>& times) {
  const std::string path = TChangeLedger::FileOf(folder, domain);
  TStoreLock lock(path);
  TChangeLedger ledger = TChangeLedger::Read(path);
  int taken = 0;
  for (const auto& [url, when] : times) {
    if (ledger.SeedChangeTime(url, when)) ++taken;
  }
  if (taken > 0) WriteFileAtomically(path, ledger.Text());
  return taken;
}

std::string LedgerCsv(const TChangeLedger& ledger) {
  std::string out = "url,state,fingerprint,changed,sent,endpoint,answer,attempts\n";
  for (const auto& [url, e] : ledger.Entries()) {
    out += CsvField(e.url) + ',' + std::string(LedgerStateName(e.state)) + ',' + e.fingerprint +
           ',' + LedgerTimeText(e.changed) + ',' + LedgerTimeText(e.sent) + ',' +
           CsvField(e.endpoint) + ',' + std::to_string(e.answer) + ',' +
           std::to_string(e.attempts) + '\n';
  }
  return out;
}

}  // namespace qs
