// Regional date and time texts: four-digit years, no time zone, round trips, bad texts, and
// texts written under another locale.
#include "platform/regional.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace qs {
namespace {

class LocaleScope {
 public:
  explicit LocaleScope(QLocale locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST(Regional, DatesAndTimesInSeveralLocales) {
  struct Case {
    QLocale locale;
    const char* date;
    const char* time;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), "3/7/2026", "2:05:09 PM"},
      {QLocale(QLocale::German, QLocale::Germany), "07.03.2026", "14:05:09"},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "07/03/2026", "14:05:09"},
      {QLocale(QLocale::Japanese, QLocale::Japan), "2026/03/07",
       "14\u6642"
       "05\u5206"
       "09\u79D2"},
  };
  const QDate date(2026, 3, 7);
  const QTime time(14, 5, 9);
  for (const auto& c : cases) {
    LocaleScope scope(c.locale);
    const std::string d = regional::FormatDate(date);
    const std::string t = regional::FormatTime(time);
    EXPECT_EQ(d, c.date) << c.locale.name().toStdString();
    EXPECT_EQ(t, c.time) << c.locale.name().toStdString();
    EXPECT_EQ(regional::ParseDate(d), date);
    EXPECT_EQ(regional::ParseTime(t), time);
  }
}

TEST(Regional, TwoDigitYearsNeverComeBackAsAnotherCentury) {
  EXPECT_EQ(regional::ParseDate(regional::FormatDate(QDate(1926, 1, 2))), QDate(1926, 1, 2));
  EXPECT_EQ(regional::ParseDate(regional::FormatDate(QDate(2026, 1, 2))), QDate(2026, 1, 2));
}

TEST(Regional, TextsThatAreNotDatesOrTimesAreConversionErrors) {
  for (const char* bad : {"", "yesterday", "13/45/2026", "2026-13-07", "3/7/26"}) {
    try {
      regional::ParseDate(bad);
      ADD_FAILURE() << "parsed " << bad;
    } catch (const ConversionError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos);
    }
  }
  EXPECT_THROW(regional::ParseTime("25:00:00 PM"), ConversionError);
  EXPECT_THROW(regional::ParseTime("noon"), ConversionError);
}

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGb(QLocale::English, QLocale::UnitedKingdom);
const QLocale kDe(QLocale::German, QLocale::Germany);
const QLocale kC = QLocale::c();

// The formats a folder was written with under each of `locales`, the last one most recent.
regional::TWrittenFormats WrittenUnder(std::initializer_list<QLocale> locales) {
  regional::TWrittenFormats formats;
  for (const QLocale& l : locales) {
    LocaleScope scope(l);
    formats.dates.insert(formats.dates.begin(), regional::CurrentDateFormat());
    formats.times.insert(formats.times.begin(), regional::CurrentTimeFormat());
  }
  return formats;
}

// Texts written under one locale read back as the same date and time under every other, once
// the folder's earlier formats are known; days and months under 13 on both sides of 10.
TEST(Regional, TextsWrittenUnderOneLocaleReadTheSameUnderAnother) {
  const QDate dates[] = {QDate(2026, 12, 20), QDate(2026, 12, 1), QDate(2026, 1, 12),
                         QDate(2026, 5, 12), QDate(2026, 2, 3)};
  const QTime times[] = {QTime(14, 5, 9), QTime(9, 5, 9), QTime(0, 30, 0)};
  for (const QLocale& writer : {kUs, kGb, kDe, kC}) {
    std::vector<std::pair<std::string, std::string>> texts;
    {
      LocaleScope scope(writer);
      for (size_t i = 0; i < std::size(dates); ++i)
        texts.emplace_back(regional::FormatDate(dates[i]),
                           regional::FormatTime(times[i % std::size(times)]));
    }
    const regional::TWrittenFormatsScope written(WrittenUnder({writer}));
    for (const QLocale& reader : {kUs, kGb, kDe, kC}) {
      LocaleScope scope(reader);
      const regional::TReader many;
      for (size_t i = 0; i < std::size(dates); ++i) {
        SCOPED_TRACE(writer.name().toStdString() + " -> " + reader.name().toStdString() + ": " +
                     texts[i].first + " " + texts[i].second);
        EXPECT_EQ(regional::ParseDate(texts[i].first), dates[i]);
        EXPECT_EQ(many.Date(texts[i].first), dates[i]);
        EXPECT_EQ(regional::ParseTime(texts[i].second), times[i % std::size(times)]);
        EXPECT_EQ(many.Time(texts[i].second), times[i % std::size(times)]);
      }
    }
  }
}

TEST(Regional, EarlierFormatsAreTriedAfterTheCurrentOneThenIsoThenCommonOnes) {
  LocaleScope us(kUs);
  // Nothing known of the folder (used before its formats were remembered): ISO 8601, then
  // the formats many locales write, day before month first.
  EXPECT_EQ(regional::ParseDate("20/12/2026"), QDate(2026, 12, 20));
  EXPECT_EQ(regional::ParseDate("05/03/2026"), QDate(2026, 3, 5));  // en_US writes 5/3/2026
  EXPECT_EQ(regional::ParseDate("10.12.2026"), QDate(2026, 12, 10));
  EXPECT_EQ(regional::ParseDate("20 Dec 2026"), QDate(2026, 12, 20));
  EXPECT_THROW(regional::ParseTime("2:05 PM"), ConversionError);
  {
    LocaleScope gb(kGb);
    EXPECT_EQ(regional::ParseTime("2:05:09 PM"), QTime(14, 5, 9));
    EXPECT_EQ(regional::ParseDate("12/20/2026"), QDate(2026, 12, 20));
  }
  EXPECT_EQ(regional::ParseDate("2026-12-20"), QDate(2026, 12, 20));
  EXPECT_EQ(regional::ParseTime("14:05:09"), QTime(14, 5, 9));
  EXPECT_EQ(regional::ParseTime("14:05"), QTime(14, 5));
  // Known, they read.
  const regional::TWrittenFormatsScope written(WrittenUnder({kGb}));
  EXPECT_EQ(regional::ParseDate("20/12/2026"), QDate(2026, 12, 20));
  EXPECT_THROW(regional::ParseDate("2026-02-30"), ConversionError);
}

// A text the current format would have written itself is read the current format's way,
// whatever an earlier format makes of it; otherwise the earlier format that would have
// written it decides, the most recent first.
TEST(Regional, ATextTwoFormatsWouldWriteIsReadTheCurrentWay) {
  const regional::TWrittenFormatsScope written(WrittenUnder({kGb}));
  LocaleScope us(kUs);
  const struct Case {
    const char* text;
    QDate date;
  } cases[] = {
      {"12/10/2026", QDate(2026, 12, 10)},  // both would write it: en_US, the current one
      {"01/02/2026", QDate(2026, 2, 1)},    // en_US writes 1/2/2026: only en_GB wrote this
      {"1/2/2026", QDate(2026, 1, 2)},     {"20/12/2026", QDate(2026, 12, 20)},
      {"2026-12-20", QDate(2026, 12, 20)},
  };
  for (const Case& c : cases) EXPECT_EQ(regional::ParseDate(c.text), c.date) << c.text;

  // Two earlier formats that would both have written a text: the most recent one.
  regional::TWrittenFormats both = WrittenUnder({kGb});
  both.dates.insert(both.dates.begin(), {QStringLiteral("en_US"), QStringLiteral("MM/dd/yyyy")});
  const regional::TWrittenFormatsScope inner(std::move(both));
  LocaleScope de(kDe);
  EXPECT_EQ(regional::ParseDate("01/02/2026"), QDate(2026, 1, 2));
  EXPECT_EQ(regional::ParseDate("20/12/2026"), QDate(2026, 12, 20));
}

}  // namespace
}  // namespace qs
