#include "indexnow/changeledger.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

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

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, which QDate uses too,
// and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& y, int& m, int& d) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

std::optional<QDateTime> ParseTime(std::string_view text) {
  if (text.empty()) return QDateTime();
  if (text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
      text[16] == ':' && text[19] == 'Z') {
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
              second = Digits(text, 17, 2);
    if (year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
        hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60) {
      // The time straight from its parts: building it from a QDate and a QTime is most of
      // the cost of reading a large ledger.
      const int64_t seconds =
          DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
      return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::UTC);
    }
    // A stray byte among the digits, or a date the calendar does not have.
    return std::nullopt;
  }
  QDateTime time =
      QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())), Qt::ISODate);
  if (!time.isValid()) return std::nullopt;
  // Read as it will be written again: in UTC, to the second, in the years of four digits.
  time = time.toUTC();
  time = time.addMSecs(-time.time().msec());
  if (time.date().year() < 1 || time.date().year() > 9999) return std::nullopt;
  return time;
}

// A ledger time as written into `text` (kTimeRoom bytes), giving its end:
// YYYY-MM-DDTHH:MM:SSZ, by hand for the years of four digits (the slow part of writing a
// large ledger was Qt's calendar), else in Qt's form; nothing for an invalid time.
constexpr size_t kTimeRoom = 40;
// What a line holds besides its texts, at most: the state, two times, two numbers, the
// flags, the tabs and the line end.
constexpr size_t kMostOfTheRest = 16 + 2 * kTimeRoom + 2 * 12 + 8 + 12;

char* PutTwo(char* p, int value) {
  *p++ = char('0' + value / 10);
  *p++ = char('0' + value % 10);
  return p;
}

char* TimeText(const QDateTime& time, char* p) {
  if (!time.isValid()) return p;
  const int64_t ms = time.toMSecsSinceEpoch();
  const int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  if (y < 1 || y > 9999) {
    const std::string qt = time.toUTC().toString(Qt::ISODate).toStdString();
    const size_t n = std::min(qt.size(), kTimeRoom);
    std::memcpy(p, qt.data(), n);
    return p + n;
  }
  const int64_t inDay = seconds - days * 86400;
  p = PutTwo(p, y / 100);
  p = PutTwo(p, y % 100);
  *p++ = '-';
  p = PutTwo(p, m);
  *p++ = '-';
  p = PutTwo(p, d);
  *p++ = 'T';
  p = PutTwo(p, int(inDay / 3600));
  *p++ = ':';
  p = PutTwo(p, int(inDay / 60 % 60));
  *p++ = ':';
  p = PutTwo(p, int(inDay % 60));
  *p++ = 'Z';
  return p;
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
  // A carriage return inside a line is no part of a field: the writer never writes one.
  if (line.size() > TChangeLedger::kMaxLineBytes || line.find('\r') != std::string_view::npos)
    return std::nullopt;
  std::string_view fields[kFieldCount];
  size_t count = 0;
  while (true) {
    if (count == kFieldCount) return std::nullopt;
    const size_t tab = line.find('\t');
    fields[count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (count != kFieldCount || fields[0].empty()) return std::nullopt;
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
  char text[kTimeRoom];
  return std::string(text, TimeText(time, text));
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
  // Written through a cursor into room measured first: a large ledger's text appended to
  // piece by piece spends most of its time growing and checking the string.
  size_t room = kHeader.size();
  for (const TLedgerEntry& e : entries_) {
    room += e.url.size() + e.fingerprint.size() + e.lastModified.size() + e.etag.size() +
            e.endpoint.size() + kMostOfTheRest;
  }
  std::string out(room, '\0');
  char* p = out.data();
  auto put = [&p](std::string_view value) {
    std::memcpy(p, value.data(), value.size());
    p += value.size();
  };
  auto field = [&p](std::string_view value) {
    for (const char c : value) {
      // Tabs and line ends (which a header value could hold) become blanks.
      *p++ = static_cast<unsigned char>(c) < 32 && (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    *p++ = '\t';
  };
  auto count = [&p, &out](int value) {
    p = std::to_chars(p, out.data() + out.size(), value).ptr;
    *p++ = '\t';
  };
  auto time = [&p, &put](const QDateTime& value) {
    char text[kTimeRoom];
    put(std::string_view(text, size_t(TimeText(value, text) - text)));
    *p++ = '\t';
  };
  put(kHeader);
  for (const TLedgerEntry& e : entries_) {
    field(e.url);
    put(LedgerStateName(e.state));
    *p++ = '\t';
    field(e.fingerprint);
    field(e.lastModified);
    field(e.etag);
    time(e.changed);
    time(e.sent);
    field(e.endpoint);
    count(e.answer);
    count(e.attempts);
    if (e.gone) put("gone");
    if (e.cut) put(e.gone ? ",cut" : "cut");
    *p++ = '\n';
  }
  out.resize(size_t(p - out.data()));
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
  return it == entries_.end() ? nullptr : &*it;
}

void TChangeLedger::Put(TLedgerEntry entry) {
  // A URL is one line whatever it held: what a tab or line end would split is a blank.
  if (entry.url.find_first_of("\t\r\n") != std::string::npos) entry.url = FieldText(entry.url);
  // The file holds its lines in this order: read back, each one goes at the end unsearched.
  auto at = entries_.end();
  if (!entries_.empty() && !(entries_.rbegin()->url < entry.url)) {
    at = entries_.lower_bound(std::string_view(entry.url));
    if (at != entries_.end() && at->url == entry.url) {
      // A set's element is not changed in place: the line is taken out and put back.
      auto line = entries_.extract(at++);
      line.value() = std::move(entry);
      entries_.insert(at, std::move(line));
      return;
    }
  }
  entries_.insert(at, std::move(entry));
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
  for (const TLedgerEntry& e : ledger.Entries()) {
    out += CsvField(e.url) + ',' + std::string(LedgerStateName(e.state)) + ',' + e.fingerprint +
           ',' + LedgerTimeText(e.changed) + ',' + LedgerTimeText(e.sent) + ',' +
           CsvField(e.endpoint) + ',' + std::to_string(e.answer) + ',' +
           std::to_string(e.attempts) + '\n';
  }
  return out;
}

}  // namespace qs
