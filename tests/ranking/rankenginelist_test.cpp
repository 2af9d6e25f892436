// The ranking engine list: sorted ignoring case, check marks, filled again from the file.
#include "ranking/rankenginelist.h"

#include <gtest/gtest.h>

#include "app/summit.h"
#include "ranking/rankengine.h"
#include "ranking/rankkeys.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

std::vector<std::string> Names(const TRankEngineList& list) {
  std::vector<std::string> names;
  for (size_t i = 0; i < list.Count(); ++i) names.push_back(list.Name(i));
  return names;
}

TEST(RankEngineList, SortedIgnoringCaseAllUnchecked) {
  TRankEngineList list;
  list.Fill({"mojeek", "Bing", "alta", "Zeta", "   "});
  EXPECT_EQ(Names(list), (std::vector<std::string>{"alta", "Bing", "mojeek", "Zeta"}));
  EXPECT_FALSE(list.AnyChecked());
  EXPECT_EQ(list.IndexOf("BING"), 1);
  EXPECT_EQ(list.IndexOf("none"), -1);
}

TEST(RankEngineList, CheckMarksSelectAllDeselectAllAndRefill) {
  TRankEngineList list;
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  list.Fill({"c", "a", "b"});
  list.SetChecked(2, true);
  EXPECT_EQ(list.NextChecked(0), 2);
  EXPECT_EQ(list.NextChecked(3), -1);
  list.SelectAll();
  for (size_t i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.Checked(i));
  list.DeselectAll();
  EXPECT_FALSE(list.AnyChecked());
  list.SetChecked(0, true);
  list.Fill({"c", "a", "b"});
  EXPECT_FALSE(list.AnyChecked());  // a refill clears the marks
  EXPECT_EQ(changes, 6);
}

TEST(RankEngineList, FilledFromTheListSectionAtStartUpAndOnLoad) {
  test::TempFolder dir;
  dir.Write("data/ranking.czc",
            "[List]\r\nZed\r\nalpha\r\n\r\n[alpha]\r\nurl=http://a/\r\nsearch=<a href=\"\r\n");
  TSummit summit(dir.AppFolder());
  TScriptedAnswerer answerer;
  summit.Start(answerer);
  EXPECT_EQ(Names(summit.rankEngineList), (std::vector<std::string>{"alpha", "Zed"}));

  dir.Write("data/ranking.czc", "[list]\nnew\n");
  summit.rankEngineList.SelectAll();
  summit.rankEngineList.Load(dir.AppFolder());
  EXPECT_EQ(Names(summit.rankEngineList), (std::vector<std::string>{"new"}));
  EXPECT_FALSE(summit.rankEngineList.AnyChecked());
}

// An engine whose url holds $apikey can be checked only with a key kept in dfd.ini: without
// one (or with blanks only) it takes no check mark and Select All leaves it out.
TEST(RankEngineList, AKeyedEngineWithoutItsKeyCannotBeChecked) {
  test::TempFolder dir;
  dir.Write("data/ranking.czc",
            "[List]\nKeyed\nPlain\nSpare\n[Keyed]\nurl=https://api.test/s?k=$apikey&q=$keyword\n"
            "[Plain]\nurl=https://plain.test/?q=$keyword\n"
            "[Spare]\nurl=https://spare.test/?key=$apikey&q=$keyword\n");
  struct {
    const char* what;
    std::string ini;
    std::vector<bool> lacks;  // Keyed, Plain, Spare
  } cases[] = {
      {"no key", "", {true, false, true}},
      {"one key", "[Ranking]\r\nkey.Keyed=abc123\r\n", {false, false, true}},
      {"blanks only", "[Ranking]\r\nkey.Keyed=   \r\nkey.Spare=x\r\n", {true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("dfd.ini", c.ini);
    TRankEngineList list;
    list.Load(dir.AppFolder());
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Keyed", "Plain", "Spare"}));
    list.SelectAll();
    for (size_t i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.LacksKey(i), c.lacks[i]) << list.Name(i);
      EXPECT_EQ(list.Checked(i), !c.lacks[i]) << list.Name(i);
      list.SetChecked(i, false);
      list.SetChecked(i, true);
      EXPECT_EQ(list.Checked(i), !c.lacks[i]) << list.Name(i);
    }
  }

  // A key removed later: the engine loses its check mark.
  dir.Write("dfd.ini", "[Ranking]\r\nkey.Keyed=abc123\r\n");
  TRankEngineList list;
  list.Load(dir.AppFolder());
  list.SetChecked(0, true);
  WriteRankKeys(dir.AppFolder(), {{"Keyed", ""}});
  list.LoadKeys(dir.AppFolder());
  EXPECT_TRUE(list.LacksKey(0));
  EXPECT_FALSE(list.AnyChecked());
  EXPECT_EQ(dir.Read("dfd.ini").find("abc123"), std::string::npos);

  // Kept as typed, blanks and all; listed for the Options window in list order.
  WriteRankKeys(dir.AppFolder(), {{"Spare", " s p=ace "}, {"Keyed", "k1"}});
  EXPECT_EQ(ReadRankKey(dir.AppFolder(), "Spare"), " s p=ace ");
  const std::vector<TRankKeyEntry> keys = ReadRankKeys(dir.AppFolder(), list);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].engine, "Keyed");
  EXPECT_EQ(keys[0].key, "k1");
  EXPECT_EQ(keys[1].engine, "Spare");
  EXPECT_EQ(keys[1].key, " s p=ace ");
}

TEST(RankEngineList, EngineRecordWithDefaults) {
  test::TempFolder dir;
  dir.Write("data/ranking.czc",
            "[List]\nA\nB\n[a]\nurl=http://a/?q=$keyword\npage=$curpage\nremove=<b>,\n"
            "replace=-\nsearch=<a href=\"\n");
  const TRankEngine a = ReadRankEngine(dir.AppFolder(), "A");
  EXPECT_EQ(a.url, "http://a/?q=$keyword");
  EXPECT_EQ(a.page, "$curpage");
  EXPECT_EQ(a.remove, "<b>,");
  EXPECT_EQ(a.replace, "-");
  EXPECT_EQ(a.search, "<a href=\"");
  const TRankEngine b = ReadRankEngine(dir.AppFolder(), "B");  // no section
  EXPECT_EQ(b.url, "");
  EXPECT_EQ(b.page, "");
  EXPECT_EQ(b.search, "searcherror");
}

}  // namespace
}  // namespace qs
