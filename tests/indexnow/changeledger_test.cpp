// The change ledger: its lines read back as written, damaged lines skipped one by one, the
// file stored under its lock without losing another writer's lines, and the change times
// other subsystems read and seed.
#include "indexnow/changeledger.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

const QDateTime kMorning(QDate(2026, 12, 13), QTime(8, 30, 0), Qt::UTC);

TLedgerEntry Entry(const std::string& url, TLedgerState state) {
  TLedgerEntry e;
  e.url = url;
  e.state = state;
  e.fingerprint = std::string(64, 'a');
  e.changed = kMorning;
  return e;
}

TEST(ChangeLedger, EveryFieldReadsBackAsWritten) {
  TChangeLedger ledger;
  TLedgerEntry full = Entry("https://site.example/caf\xC3\xA9?a=1&b=\"2\"", TLedgerState::Sent);
  full.lastModified = "Sun, 13 Dec 2026 08:00:00 GMT";
  full.etag = "\"v1\"";
  full.sent = kMorning.addSecs(90);
  full.endpoint = "https://api.indexnow.org/indexnow";
  full.answer = 202;
  full.attempts = 3;
  full.cut = true;
  TLedgerEntry gone = Entry("https://site.example/old", TLedgerState::Deleted);
  gone.fingerprint.clear();
  gone.gone = true;
  gone.changed = QDateTime();
  ledger.Put(full);
  ledger.Put(gone);

  int damaged = -1;
  const TChangeLedger back = TChangeLedger::Parse(ledger.Text(), &damaged);
  EXPECT_EQ(damaged, 0);
  ASSERT_EQ(back.Size(), 2u);
  EXPECT_EQ(*back.Find(full.url), full);
  EXPECT_EQ(*back.Find(gone.url), gone);
}

TEST(ChangeLedger, ADamagedLineIsSkippedAndTheRestRead) {
  const std::string good =
      "https://site.example/a\tsent\t\t\t\t2026-12-13T08:30:00Z\t\t\t200\t1\t\n";
  const struct {
    const char* name;
    std::string line;
  } damaged[] = {
      {"too few fields", "https://site.example/x\tsent\n"},
      {"unknown state", "https://site.example/x\tlost\t\t\t\t\t\t\t0\t0\t\n"},
      {"time not ISO 8601", "https://site.example/x\tnew\t\t\t\t13/12/2026\t\t\t0\t0\t\n"},
      {"answer not a number", "https://site.example/x\tnew\t\t\t\t\t\t\tok\t0\t\n"},
      {"negative attempts", "https://site.example/x\tnew\t\t\t\t\t\t\t0\t-1\t\n"},
      {"fingerprint not SHA-256", "https://site.example/x\tnew\tabc\t\t\t\t\t\t0\t0\t\n"},
      {"unknown flag", "https://site.example/x\tnew\t\t\t\t\t\t\t0\t0\tstale\n"},
      {"no URL", "\tnew\t\t\t\t\t\t\t0\t0\t\n"},
      {"a 10 MB line",
       "https://site.example/" + std::string(10 << 20, 'x') + "\tnew\t\t\t\t\t\t\t0\t0\t\n"},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    int count = 0;
    const TChangeLedger ledger = TChangeLedger::Parse("# comment\r\n" + d.line + good, &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(ledger.Size(), 1u);
    EXPECT_EQ(ledger.Find("https://site.example/a")->answer, 200);
  }
}

TEST(ChangeLedger, TimesKeepOneFormAcrossTheCalendar) {
  const struct {
    QDateTime time;
    const char* text;
  } cases[] = {
      {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC), "2024-02-29T23:59:59Z"},
      {QDateTime(QDate(2000, 3, 1), QTime(0, 0), Qt::UTC), "2000-03-01T00:00:00Z"},
      {QDateTime(QDate(1900, 2, 28), QTime(12, 0), Qt::UTC), "1900-02-28T12:00:00Z"},
      {QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC), "1969-12-31T23:59:59Z"},
      {QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC), "0001-01-01T00:00:00Z"},
      {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC), "9999-12-31T23:59:59Z"},
      // Another offset is written as its UTC time.
      {QDateTime(QDate(2027, 1, 1), QTime(1, 30), QTimeZone(3 * 3600)), "2026-12-31T22:30:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LedgerTimeText(c.time), c.text);
    int damaged = -1;
    const TChangeLedger back = TChangeLedger::Parse(
        std::string("https://site.example/a\tnew\t\t\t\t") + c.text + "\t\t\t0\t0\t\n", &damaged);
    EXPECT_EQ(damaged, 0);
    ASSERT_EQ(back.Size(), 1u);
    const QDateTime read = back.Find("https://site.example/a")->changed;
    EXPECT_EQ(read, c.time.addMSecs(-c.time.time().msec()));
    EXPECT_EQ(read.timeSpec(), Qt::UTC);
  }
  // Dates the calendar does not have are damaged lines.
  for (const char* text :
       {"2026-02-29T00:00:00Z", "0000-01-01T00:00:00Z", "2026-04-31T00:00:00Z",
        "2026-12-13T24:00:00Z", "2026-12-13T08:60:00Z", "2026-12-13T08:00:60Z"}) {
    int damaged = 0;
    TChangeLedger::Parse(
        std::string("https://site.example/a\tnew\t\t\t\t") + text + "\t\t\t0\t0\t\n", &damaged);
    EXPECT_EQ(damaged, 1) << text;
  }
}

// Times with a stray byte inside are damaged lines, and what is read writes back the same.
TEST(ChangeLedger, ATimeWithAStrayByteIsADamagedLineAndWhatIsReadWritesBack) {
  for (const char* text :
       {"20\xd7"
        "6-12-13T08:30:00Z",
        "2026-12-13T.8:31:00Z", "2026-12-13 08:30:00Z", "+026-12-13T08:30:00Z",
        "2026-1-13T08:30:00Z", "2026-12-13T08:30:00z", "2026-12-13T08:30:00.750Z",
        "-0001-12-13T08:30:00Z", "2026-12-13T08:30:00+01:00"}) {
    SCOPED_TRACE(text);
    int damaged = 0;
    const TChangeLedger ledger = TChangeLedger::Parse(
        std::string("https://site.example/a\tdeleted\t\t\t\t") + text + "\t\t\t0\t0\tgone\n",
        &damaged);
    int again = -1;
    const TChangeLedger back = TChangeLedger::Parse(ledger.Text(), &again);
    EXPECT_EQ(again, 0) << ledger.Text();
    EXPECT_EQ(back.Entries(), ledger.Entries()) << ledger.Text();
  }
  // A carriage return inside a field (the writer never writes one) makes the line damaged.
  int damaged = 0;
  const TChangeLedger ledger = TChangeLedger::Parse(
      "https://site.example/a\tsent\t\tSun, 13 Dec 2026 08\r30 GMT\t\t\t\t\t200\t1\t\r\n",
      &damaged);
  EXPECT_EQ(damaged, 1);
  EXPECT_EQ(ledger.Size(), 0u);
}

TEST(ChangeLedger, LinesInAnyOrderAreKeptOnceInUrlOrder) {
  // An edited file: out of order, and one URL twice (the later line is the one kept).
  const TChangeLedger ledger = TChangeLedger::Parse(
      "https://site.example/c\tsent\t\t\t\t\t\t\t200\t1\t\n"
      "https://site.example/a\tnew\t\t\t\t\t\t\t0\t0\t\n"
      "https://site.example/c\trefused\t\t\t\t\t\t\t403\t2\t\n"
      "https://site.example/b\tnew\t\t\t\t\t\t\t0\t0\t\n");
  std::vector<std::string> urls;
  for (const TLedgerEntry& e : ledger.Entries()) urls.push_back(e.url);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://site.example/a", "https://site.example/b",
                                            "https://site.example/c"}));
  EXPECT_EQ(ledger.Find("https://site.example/c")->answer, 403);
  EXPECT_EQ(ledger.Find("https://site.example/c")->state, TLedgerState::Refused);
  EXPECT_EQ(ledger.Find("https://site.example/d"), nullptr);
}

TEST(ChangeLedger, StoreKeepsLinesAnotherWriterAddedAndReplacesItsOwn) {
  test::TempFolder dir;
  const std::string path = dir.Path("indexnow.ldg");
  TChangeLedger::Store(path, {Entry("https://site.example/a", TLedgerState::New)});
  // Another process adds a line meanwhile.
  TChangeLedger::Store(path, {Entry("https://site.example/b", TLedgerState::New)});
  TChangeLedger::Store(path, {Entry("https://site.example/a", TLedgerState::Sent)});

  const TChangeLedger back = TChangeLedger::Read(path);
  ASSERT_EQ(back.Size(), 2u);
  EXPECT_EQ(back.Find("https://site.example/a")->state, TLedgerState::Sent);
  EXPECT_EQ(back.Find("https://site.example/b")->state, TLedgerState::New);
  // No temporary file or lock is left beside it.
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir.Root())) {
    (void)f;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(ChangeLedger, AFolderInItsPlaceIsAnErrorNamingIt) {
  test::TempFolder dir;
  std::filesystem::create_directories(dir.Path("indexnow.ldg"));
  try {
    TChangeLedger::Read(dir.Path("indexnow.ldg"));
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("indexnow.ldg"), std::string::npos) << e.what();
  }
  EXPECT_EQ(TChangeLedger::Read(dir.Path("missing.ldg")).Size(), 0u);
}

TEST(ChangeLedger, ChangeTimesAreSeededOnlyWhenLater) {
  test::TempFolder dir;
  const TAppFolder folder = dir.AppFolder();
  const std::string path = TChangeLedger::FileOf(folder, "site.example");
  std::filesystem::create_directories(dir.Path("data/domains/projects/site.example"));
  TChangeLedger::Store(path, {Entry("https://site.example/a", TLedgerState::Unchanged)});

  const int taken = SeedLedgerChangeTimes(folder, "site.example",
                                          {{"https://site.example/a", kMorning.addDays(-1)},
                                           {"https://site.example/b", kMorning.addDays(-2)}});
  EXPECT_EQ(taken, 1);  // b only: a changed later than the seed
  EXPECT_EQ(LedgerChangeTime(folder, "site.example", "https://site.example/a"), kMorning);
  EXPECT_EQ(LedgerChangeTime(folder, "site.example", "https://site.example/b"),
            kMorning.addDays(-2));
  EXPECT_EQ(TChangeLedger::Read(path).Find("https://site.example/b")->state, TLedgerState::New);

  EXPECT_EQ(SeedLedgerChangeTimes(folder, "site.example",
                                  {{"https://site.example/a", kMorning.addDays(1)}}),
            1);
  EXPECT_EQ(LedgerChangeTime(folder, "site.example", "https://site.example/a"),
            kMorning.addDays(1));
  EXPECT_EQ(LedgerChangeTime(folder, "site.example", "https://site.example/none"), std::nullopt);
}

TEST(ChangeLedger, CsvHasTheHeaderAndQuotesWhatNeedsIt) {
  TChangeLedger ledger;
  TLedgerEntry e = Entry("https://site.example/a,b", TLedgerState::Sent);
  e.sent = kMorning;
  e.endpoint = "https://api.indexnow.org/indexnow";
  e.answer = 200;
  e.attempts = 1;
  ledger.Put(e);
  EXPECT_EQ(LedgerCsv(ledger),
            "url,state,fingerprint,changed,sent,endpoint,answer,attempts\n"
            "\"https://site.example/a,b\",sent," +
                std::string(64, 'a') +
                ",2026-12-13T08:30:00Z,2026-12-13T08:30:00Z,https://api.indexnow.org/indexnow,"
                "200,1\n");
}

}  // namespace
}  // namespace qs
