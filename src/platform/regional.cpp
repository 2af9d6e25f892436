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

// Formats many locales write dates and times in, tried when neither the current format nor
// the folder's earlier ones nor ISO 8601 read a text: a folder used before its formats were
// remembered keeps the texts of the locale it was used under, which is not known. Day
// before month first, as most of the world writes it; then the United States' order.
const std::vector<TReader::TFormat>& CommonDateFormats() {
  static const std::vector<TReader::TFormat> formats = [] {
    std::vector<TReader::TFormat> out;
    for (const char* f : {"dd/MM/yyyy", "M/d/yyyy", "d/M/yyyy", "dd.MM.yyyy", "d.M.yyyy",
                          "yyyy/MM/dd", "dd-MM-yyyy", "d MMM yyyy"})
      out.push_back({QLocale::c(), QString::fromLatin1(f)});
    return out;
  }();
  return formats;
}

const std::vector<TReader::TFormat>& CommonTimeFormats() {
  static const std::vector<TReader::TFormat> formats = [] {
    std::vector<TReader::TFormat> out;
    for (const char* f : {"HH:mm:ss", "h:mm:ss AP", "H:mm:ss", "hh:mm:ss AP"})
      out.push_back({QLocale::c(), QString::fromLatin1(f)});
    return out;
  }();
  return formats;
}

// The first format that would have written `s` exactly (the current and earlier ones, then
// ISO 8601, then the common ones), else the first that reads it at all in the same order.
// `Read` gives an invalid value for a text it cannot read.
template <typename Value, typename Read, typename Write, typename ReadIso>
Value ReadWith(const std::vector<TReader::TFormat>& formats,
               const std::vector<TReader::TFormat>& common, const QString& s, Read read,
               Write write, ReadIso readIso) {
  auto exact = [&](const std::vector<TReader::TFormat>& list) {
    for (const TReader::TFormat& f : list)
      if (const Value v = read(f, s); v.isValid() && write(f, v) == s) return v;
    return Value();
  };
  auto any = [&](const std::vector<TReader::TFormat>& list) {
    for (const TReader::TFormat& f : list)
      if (const Value v = read(f, s); v.isValid()) return v;
    return Value();
  };
  if (const Value v = exact(formats); v.isValid()) return v;
  if (const Value v = readIso(s); v.isValid()) return v;
  if (const Value v = exact(common); v.isValid()) return v;
  if (const Value v = any(formats); v.isValid()) return v;
  return any(common);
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
      dates_, CommonDateFormats(), Trimmed(text),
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
      times_, CommonTimeFormats(), Trimmed(text),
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
