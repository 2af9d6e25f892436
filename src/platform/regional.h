// The user's regional date and time formats, as every stored date and time is written.
//
// Dates use the locale's short date format with the year always in four digits (a two-digit
// year would read 26 back as 1926); times use the locale's long time format without its time
// zone. Both follow QLocale(), so tests pin the locale with QLocale::setDefault.
//
// A folder outlives a change of locale: its files keep the texts written before. Every stored
// text is therefore read with the current format, then with the formats the folder was
// written with before (TWrittenFormatsScope, most recent first), then as ISO 8601
// (2026-12-20, 14:05:09), then with formats many locales write (for a folder used before its
// formats were remembered). A format "reads" a text exactly when it would have written that
// very text; only when no format does is the first format that makes any sense of it taken
// (a date typed by hand). A text two formats would both have written (01/02/2026 under
// dd/MM/yyyy and MM/dd/yyyy) is read the first one's way: the current format's, else the
// most recent one's.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <string>
#include <string_view>
#include <vector>

namespace qs::regional {

QString ShortDateFormat();
QString LongTimeFormat();

std::string FormatDate(const QDate& date);
std::string FormatTime(const QTime& time);

// A format stored texts were written with, and the name of the locale that wrote them (month
// names and AM/PM texts are the locale's).
struct TWrittenFormat {
  QString locale;  // QLocale::name(): "en_GB", "C"
  QString format;
  bool operator==(const TWrittenFormat&) const = default;
};
struct TWrittenFormats {
  std::vector<TWrittenFormat> dates, times;  // most recent first
};

// The formats FormatDate and FormatTime write with now.
TWrittenFormat CurrentDateFormat();
TWrittenFormat CurrentTimeFormat();

// The earlier formats of the folder in use, tried after the current ones, for as long as the
// scope lives; the formats before it come back when it ends. Scopes end in the reverse order
// of their making.
class TWrittenFormatsScope {
 public:
  explicit TWrittenFormatsScope(TWrittenFormats formats);
  ~TWrittenFormatsScope();
  TWrittenFormatsScope(const TWrittenFormatsScope&) = delete;
  TWrittenFormatsScope& operator=(const TWrittenFormatsScope&) = delete;

 private:
  TWrittenFormats previous_;
};
const TWrittenFormats& WrittenFormats();

// Throw ConversionError, with the text in the message, when no format above reads the text.
QDate ParseDate(std::string_view text);
QTime ParseTime(std::string_view text);

// Reads many stored dates and times (a long history file) with the formats worked out
// once, instead of once per text. The same rules and errors as ParseDate and ParseTime.
class TReader {
 public:
  TReader();
  QDate Date(std::string_view text) const;
  QTime Time(std::string_view text) const;

  struct TFormat {
    QLocale locale;
    QString format;
  };

 private:
  std::vector<TFormat> dates_, times_;  // current first, then the folder's earlier ones
};

}  // namespace qs::regional
