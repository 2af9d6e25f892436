// Finding changed pages: what each answer makes of a page's ledger line, and the check of a
// loopback site whose pages change, redirect, disappear or are too long to read whole.
#include "indexnow/changefinder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <algorithm>

#include "support/loopbacksite.h"

namespace qs {
namespace {

using TKind = TPageCheck::TKind;
const QDateTime kBefore(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC);
const std::string kOld(64, '1'), kNew(64, '2');

TLedgerEntry Line(TLedgerState state, const std::string& fingerprint, bool gone = false) {
  TLedgerEntry e;
  e.url = "https://site.example/p";
  e.state = state;
  e.fingerprint = fingerprint;
  e.gone = gone;
  e.changed = kBefore;
  e.sent = state == TLedgerState::Sent || state == TLedgerState::Unchanged ? kBefore : QDateTime();
  e.attempts = 2;
  return e;
}

TPageCheck Check(TKind kind, const std::string& fingerprint = {}) {
  TPageCheck c;
  c.url = "https://site.example/p";
  c.kind = kind;
  c.fingerprint = fingerprint;
  return c;
}

TEST(ChangeFinder, EachAnswerDecidesThePagesState) {
  const struct {
    const char* name;
    std::optional<TLedgerEntry> before;
    TPageCheck check;
    std::optional<TLedgerState> state;  // nothing: the line stays as it was
    bool changedNow;
  } cases[] = {
      {"first seen", std::nullopt, Check(TKind::Fetched, kNew), TLedgerState::New, true},
      {"same as sent", Line(TLedgerState::Sent, kOld), Check(TKind::Fetched, kOld),
       TLedgerState::Unchanged, false},
      {"other content", Line(TLedgerState::Sent, kOld), Check(TKind::Fetched, kNew),
       TLedgerState::Changed, true},
      {"still waiting", Line(TLedgerState::Changed, kOld), Check(TKind::Fetched, kOld),
       TLedgerState::Changed, false},
      {"refused before", Line(TLedgerState::Refused, kOld), Check(TKind::Fetched, kOld),
       TLedgerState::Refused, false},
      {"gone", Line(TLedgerState::Sent, kOld), Check(TKind::Gone), TLedgerState::Deleted, true},
      {"gone, not yet sent", Line(TLedgerState::Deleted, "", true), Check(TKind::Gone),
       TLedgerState::Deleted, false},
      {"gone and sent once", Line(TLedgerState::Sent, "", true), Check(TKind::Gone),
       TLedgerState::Unchanged, false},
      {"back after gone", Line(TLedgerState::Unchanged, "", true), Check(TKind::Fetched, kOld),
       TLedgerState::Changed, true},
      {"redirected", Line(TLedgerState::Sent, kOld), Check(TKind::Redirected), std::nullopt, false},
      {"failed", Line(TLedgerState::Sent, kOld), Check(TKind::Failed), std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TLedgerEntry> after =
        LedgerAfterCheck(c.before ? &*c.before : nullptr, c.check, kNow);
    ASSERT_EQ(after.has_value(), c.state.has_value());
    if (!after) continue;
    EXPECT_EQ(after->state, *c.state);
    EXPECT_EQ(after->changed, c.changedNow ? kNow : kBefore);
    // A change starts the count of requests again.
    EXPECT_EQ(after->attempts, c.changedNow ? 0 : 2);
    EXPECT_EQ(after->gone, c.check.kind == TKind::Gone);
    EXPECT_EQ(after->fingerprint, c.check.fingerprint);
  }
}

TEST(ChangeFinder, ASeededChangeTimeIsKeptWhenThePageIsFirstRead) {
  TLedgerEntry seeded;
  seeded.url = "https://site.example/p";
  seeded.changed = kBefore;
  const std::optional<TLedgerEntry> after =
      LedgerAfterCheck(&seeded, Check(TKind::Fetched, kNew), kNow);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->state, TLedgerState::New);
  EXPECT_EQ(after->changed, kBefore);
}

std::vector<TPageCheck> RunFinder(TChangeFinder& finder, const std::vector<std::string>& urls,
                                  int ports = 3) {
  std::vector<TPageCheck> checks;
  std::vector<int> progress;
  bool done = false;
  finder.OnPageChecked = [&](const TPageCheck& c, int checked, int total) {
    checks.push_back(c);
    progress.push_back(checked);
    EXPECT_EQ(total, int(urls.size()));
  };
  finder.OnDone = [&](bool stopped) {
    EXPECT_FALSE(stopped);
    done = true;
  };
  finder.Start(urls, {}, ports, 10000);
  QDeadlineTimer deadline(20000);
  while (!done && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  EXPECT_TRUE(done) << "no end within 20 s";
  // Progress counts up by one per page.
  for (size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], int(i) + 1);
  return checks;
}

const TPageCheck* Of(const std::vector<TPageCheck>& checks, const std::string& url) {
  for (const TPageCheck& c : checks) {
    if (c.url == url) return &c;
  }
  return nullptr;
}

std::string Sha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

TEST(ChangeFinder, ALoopbackSitesPagesAreFingerprintedRedirectsToldAndLongPagesCut) {
  test::LoopbackSite site;
  site.Set("/a",
           {200, "page a", "Last-Modified: Sun, 13 Dec 2026 08:00:00 GMT\r\nETag: \"a1\"\r\n"});
  site.SetBody("/b", "page b");
  site.Set("/moved", {301, "", "Location: /a\r\n"});
  site.Set("/gone", {410, "", ""});
  site.Set("/broken", {500, "", ""});
  const std::string longPage(300000, 'x');
  site.SetBody("/long", longPage);

  TChangeFinder finder;
  finder.SetMaxPageBytes(100000);
  const std::vector<std::string> urls = {site.Url("/a"),    site.Url("/b"),    site.Url("/moved"),
                                         site.Url("/gone"), site.Url("/none"), site.Url("/broken"),
                                         site.Url("/long")};
  const std::vector<TPageCheck> checks = RunFinder(finder, urls);
  ASSERT_EQ(checks.size(), urls.size());

  const TPageCheck* a = Of(checks, site.Url("/a"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, TKind::Fetched);
  EXPECT_EQ(a->fingerprint, Sha256("page a"));
  EXPECT_EQ(a->lastModified, "Sun, 13 Dec 2026 08:00:00 GMT");
  EXPECT_EQ(a->etag, "\"a1\"");
  EXPECT_FALSE(a->cut);
  EXPECT_EQ(Of(checks, site.Url("/b"))->fingerprint, Sha256("page b"));

  const TPageCheck* moved = Of(checks, site.Url("/moved"));
  EXPECT_EQ(moved->kind, TKind::Redirected);
  EXPECT_EQ(moved->target, site.Url("/a"));
  EXPECT_EQ(site.Requests("/a"), 1);  // the redirect was not followed

  EXPECT_EQ(Of(checks, site.Url("/gone"))->kind, TKind::Gone);
  EXPECT_EQ(Of(checks, site.Url("/none"))->kind, TKind::Gone);
  EXPECT_EQ(Of(checks, site.Url("/broken"))->kind, TKind::Failed);
  EXPECT_NE(Of(checks, site.Url("/broken"))->reason.find("500"), std::string::npos);

  const TPageCheck* cut = Of(checks, site.Url("/long"));
  EXPECT_EQ(cut->kind, TKind::Fetched);
  EXPECT_TRUE(cut->cut);
  EXPECT_EQ(cut->fingerprint, Sha256(longPage.substr(0, 100000)));
}

TEST(ChangeFinder, AnEmptyListEndsFromTheEventLoopAndStopEndsAtOnce) {
  TChangeFinder finder;
  EXPECT_TRUE(RunFinder(finder, {}).empty());

  test::LoopbackSite site;
  bool stopped = false;
  finder.OnDone = [&](bool s) { stopped = s; };
  finder.Start({site.Url("/a"), site.Url("/b")}, {}, 1, 10000);
  finder.Stop();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(finder.Running());
}

TEST(ChangeFinder, ALongListIsCheckedOnceForEveryAddress) {
  // Enough addresses that the list is let go of in parts while the check runs; an address of
  // a scheme the client does not speak fails at once, without a connection.
  std::vector<std::string> urls;
  for (int i = 0; i < 5000; ++i) urls.push_back("ftp://site.example/p/" + std::to_string(i));
  test::LoopbackSite site;
  site.SetBody("/first", "first");
  site.SetBody("/last", "last");
  urls.front() = site.Url("/first");
  urls[2500] = site.Url("/first");  // listed twice: checked twice
  urls.back() = site.Url("/last");

  TChangeFinder finder;
  const std::vector<TPageCheck> checks = RunFinder(finder, urls, 25);
  std::vector<std::string> checked;
  for (const TPageCheck& c : checks) checked.push_back(c.url);
  std::vector<std::string> listed = urls;
  std::sort(checked.begin(), checked.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(checked, listed);
  EXPECT_EQ(site.Requests("/first"), 2);
  const TPageCheck* last = Of(checks, site.Url("/last"));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->fingerprint, Sha256("last"));
}

}  // namespace
}  // namespace qs
