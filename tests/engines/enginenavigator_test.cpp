// The record navigator of an engine table: the commands each table state allows, which
// commands change the lines, leaving an edited record, the search by name and the typing that
// starts an edit.
#include "engines/enginenavigator.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engines/enginecatalogue.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

std::string Engine(const std::string& name, const std::string& type) {
  return "7," + name + "," + type + ",english,,US,1,Monthly,All,,http://" + name +
         ".example/,http://" + name + ".example/add,POST\r\n";
}

// e1, f1, n1, f2, e2.
std::string FiveEngines() {
  return Engine("e1", "ENGINE") + Engine("f1", "FFA") + Engine("n1", "NETWORKS") +
         Engine("f2", "FFA") + Engine("e2", "ENGINE");
}

class NavigatorTest : public ::testing::Test {
 protected:
  void TearDown() override { catalogue.Close(); }
  void Open(const std::string& engines) {
    dir.Write("data/data.czc", engines);
    dir.Write("data/datac.czc", "");
    catalogue.Open(dir.AppFolder());
  }
  std::string Current() { return table.FieldByName("e_name").AsString(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int line : table.VisibleLines())
      names.push_back(table.LineFieldText(line, Field("e_name")));
    return names;
  }
  int Field(const char* name) const { return table.FieldIndex(name); }

  test::TempFolder dir;
  TEngineCatalogue catalogue;
  TSdfDataSet& table = catalogue.EnginesTable;
  TEngineNavigator navigator{table};
};

using C = TNavCommand;
constexpr TNavCommand kAllCommands[] = {C::First,  C::Prior, C::Next, C::Last,   C::Insert,
                                        C::Delete, C::Edit,  C::Post, C::Cancel, C::Refresh};

TEST_F(NavigatorTest, TheButtonsFollowTheTableState) {
  const std::string five = FiveEngines();
  const std::set<C> moves = {C::First, C::Prior, C::Next, C::Last};
  auto with = [](std::set<C> a, std::initializer_list<C> b) {
    a.insert(b);
    return a;
  };
  const struct {
    const char* state;
    std::optional<std::string> engines;  // none: the table stays closed
    TTypeView view;
    std::optional<C> start;
    std::set<C> enabled;
    bool recordShown;
  } cases[] = {
      {"closed", std::nullopt, TTypeView::AllTypes, {}, {}, false},
      {"an empty table", "", TTypeView::AllTypes, {}, {C::Insert, C::Refresh}, false},
      {"a view without records",
       Engine("e1", "ENGINE"),
       TTypeView::Ffa,
       {},
       {C::Insert, C::Refresh},
       false},
      {"browsing",
       five,
       TTypeView::AllTypes,
       {},
       with(moves, {C::Insert, C::Delete, C::Edit, C::Refresh}),
       true},
      {"editing", five, TTypeView::AllTypes, C::Edit, with(moves, {C::Post, C::Cancel, C::Refresh}),
       true},
      {"inserting before a record", five, TTypeView::AllTypes, C::Insert,
       with(moves, {C::Post, C::Cancel, C::Refresh}), true},
      {"inserting into an empty table",
       "",
       TTypeView::AllTypes,
       C::Insert,
       {C::Post, C::Cancel, C::Refresh},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    TEngineCatalogue own;
    TEngineNavigator nav(own.EnginesTable);
    if (c.engines) {
      dir.Write("data/data.czc", *c.engines);
      dir.Write("data/datac.czc", "");
      own.Open(dir.AppFolder());
      own.SelectView(own.EnginesTable, c.view);
    }
    if (c.start) nav.Command(*c.start);
    const TNavigatorButtons buttons = nav.Buttons();
    for (C command : kAllCommands)
      EXPECT_EQ(buttons.Enabled(command), c.enabled.count(command) == 1) << int(command);
    EXPECT_EQ(nav.RecordShown(), c.recordShown);
    own.Close();
  }
}

TEST_F(NavigatorTest, APostADeleteARefreshOrAMoveThatPostsChangesTheLines) {
  const struct {
    bool editing;  // e1's country changed to NZ first
    C command;
    bool changesLines;
    const char* current;  // afterwards
    const char* country;  // e1's stored country afterwards
  } cases[] = {
      {false, C::Next, false, "f1", "US"}, {false, C::Last, false, "e2", "US"},
      {false, C::Edit, false, "e1", "US"}, {false, C::Insert, false, "", "US"},
      {false, C::Delete, true, "f1", ""},  {false, C::Refresh, true, "e1", "US"},
      {true, C::Next, true, "f1", "NZ"},   {true, C::First, true, "e1", "NZ"},
      {true, C::Post, true, "e1", "NZ"},   {true, C::Cancel, false, "e1", "US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editing << " " << int(c.command));
    Open(FiveEngines());
    if (c.editing) navigator.EditField(Field("e_country"), "NZ");
    EXPECT_EQ(navigator.ChangesLines(c.command), c.changesLines);
    navigator.Command(c.command);
    EXPECT_EQ(Current(), c.current);
    const std::vector<int> lines = table.VisibleLines();
    const bool e1Left = table.LineFieldText(lines.front(), Field("e_name")) == "e1";
    EXPECT_EQ(e1Left ? table.LineFieldText(lines.front(), Field("e_country")) : "", c.country);
    catalogue.Close();
  }
}

TEST_F(NavigatorTest, LeavingAnEditedRecordPostsItAndLandsOnTheChosenRecord) {
  Open(FiveEngines());
  // The grid shows the lines as they were before the post: f1 on line 1.
  navigator.GoToLine(1);
  EXPECT_FALSE(navigator.Editing());
  EXPECT_EQ(Current(), "f1");
  navigator.Command(C::Insert);  // before f1
  navigator.EditField(Field("e_name"), "new");
  ASSERT_TRUE(navigator.Editing());
  navigator.GoToLine(2);  // n1, which the post moves to line 3
  EXPECT_EQ(Current(), "n1");
  EXPECT_EQ(Names(), (std::vector<std::string>{"e1", "new", "f1", "n1", "f2", "e2"}));
  EXPECT_FALSE(navigator.Editing());
}

TEST_F(NavigatorTest, FindGoesToTheFirstNameBeginningWithTheTextInTheView) {
  Open(FiveEngines());
  const struct {
    const char* text;
    bool found;
    const char* current;  // afterwards: where a miss leaves the cursor
  } cases[] = {{"F2", true, "f2"}, {"n", true, "n1"}, {"zz", false, "n1"},
               {"", false, "n1"},  {"e", true, "e1"}, {"e2x", false, "e1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(navigator.Find(c.text), c.found);
    EXPECT_EQ(Current(), c.current);
  }
  catalogue.SelectView(table, TTypeView::Ffa);
  navigator.Command(C::Last);
  EXPECT_FALSE(navigator.Find("e"));  // e1 is there, but not in this view
  EXPECT_EQ(Current(), "f2");
}

TEST_F(NavigatorTest, TypingStartsAnEditOnARecordOnly) {
  const struct {
    const char* name;
    std::string engines;
    bool inserting;
    const char* field;
    TDataSetState state;  // afterwards
    const char* value;    // the field's value afterwards
  } cases[] = {
      {"browsing", FiveEngines(), false, "e_country", TDataSetState::Edit, "NZ"},
      {"inserting", FiveEngines(), true, "e_country", TDataSetState::Insert, "NZ"},
      {"an empty table", "", false, "e_country", TDataSetState::Browse, ""},
      {"an unknown field", FiveEngines(), false, "nosuch", TDataSetState::Browse, "US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.engines);
    if (c.inserting) navigator.Command(C::Insert);
    navigator.EditField(Field(c.field), "NZ");
    EXPECT_EQ(table.State(), c.state);
    EXPECT_EQ(table.FieldText(Field("e_country")), c.value);
    catalogue.Close();
  }
}

}  // namespace
}  // namespace qs
