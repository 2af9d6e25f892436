#include "platform/regional.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "base/errors.h"

namespace qs::regional {

QString ShortDateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  // Any run of "y" that is not already four long becomes "yyyy".
  static const QRegularExpression years(QStringLiteral("y+"));
  format.replace(years, QStringLiteral("yyyy"));
  return format;
}

QString LongTimeFormat() {
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  // Drop the zone ("t" to "tttt") and the blanks or brackets around it, outside quotes.
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') continue;
    out += c;
  }
  out.replace(QStringLiteral("()"), QString());
  return out.simplified();
}

std::string FormatDate(const QDate& date) {
  return QLocale().toString(date, ShortDateFormat()).toStdString();
}

std::string FormatTime(const QTime& time) {
  return QLocale().toString(time, LongTimeFormat()).toStdString();
}

TWrittenFormat CurrentDateFormat() {
  return {QLocale().name(), ShortDateFormat()};
}

TWrittenFormat CurrentTimeFormat() {
  return {QLocale().name(), LongTimeFormat()};
}

namespace {
TWrittenFormats& Written() {
  static TWrittenFormats formats;
  return formats;
}

// The current format first, then the earlier ones without repeating it.
std::vector<TReader::TFormat> Candidates(const TWrittenFormat& current,
                                         const std::vector<TWrittenFormat>& earlier) {
  std::vector<TReader::TFormat> out{{QLocale(), current.format}};
  std::vector<TWrittenFormat> seen{current};
  for (const TWrittenFormat& f : earlier) {
    if (f.format.isEmpty() || std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
    seen.push_back(f);
    out.push_back({QLocale(f.locale), f.format});
  }
  return out;
}

QString Trimmed(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
}

// The first format that would have written `s` exactly, else the first that reads it at
// all; ISO 8601 after the formats in both rounds. `Read` gives an invalid value for a text
// it cannot read.
template <typename Value, typename Read, typename Write, typename ReadIso>
Value ReadWith(const std::vector<TReader::TFormat>& formats, const QString& s, Read read,
               Write write, ReadIso readIso) {
  const Value iso = readIso(s);
  for (const TReader::TFormat& f : formats) {
    const Value v = read(f, s);
    if (v.isValid() && write(f, v) == s) return v;
  }
  if (iso.isValid()) return iso;
  for (const TReader::TFormat& f : formats)
    if (const Value v = read(f, s); v.isValid()) return v;
  return Value();
}
}  // namespace

TWrittenFormatsScope::TWrittenFormatsScope(TWrittenFormats formats)
    : previous_(std::exchange(Written(), std::move(formats))) {}

TWrittenFormatsScope::~TWrittenFormatsScope() {
  Written() = std::move(previous_);
}

const TWrittenFormats& WrittenFormats() {
  return Written();
}

QDate ParseDate(std::string_view text) {
  return TReader().Date(text);
}

QTime ParseTime(std::string_view text) {
  return TReader().Time(text);
}

TReader::TReader()
    : dates_(Candidates(CurrentDateFormat(), Written().dates)),
      times_(Candidates(CurrentTimeFormat(), Written().times)) {}

QDate TReader::Date(std::string_view text) const {
  const QDate date = ReadWith<QDate>(
      dates_, Trimmed(text),
      [](const TFormat& f, const QString& s) { return f.locale.toDate(s, f.format); },
      [](const TFormat& f, const QDate& d) { return f.locale.toString(d, f.format); },
      [](const QString& s) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        return d.isValid() && d.toString(Qt::ISODate) == s ? d : QDate();
      });
  if (!date.isValid()) throw ConversionError("'" + std::string(text) + "' is not a valid date");
  return date;
}

QTime TReader::Time(std::string_view text) const {
  const QTime time = ReadWith<QTime>(
      times_, Trimmed(text),
      [](const TFormat& f, const QString& s) { return f.locale.toTime(s, f.format); },
      [](const TFormat& f, const QTime& t) { return f.locale.toString(t, f.format); },
      [](const QString& s) {
        // 14:05:09 or 14:05 (seconds 0).
        const QTime t = QTime::fromString(s, Qt::ISODate);
        return t.isValid() && (t.toString(Qt::ISODate) == s || t.toString(u"HH:mm") == s) ? t
                                                                                          : QTime();
      });
  if (!time.isValid()) throw ConversionError("'" + std::string(text) + "' is not a valid time");
  return time;
}

}  // namespace qs::regional
