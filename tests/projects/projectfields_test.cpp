// A project's fields as text: what show prints for each, and what set takes, stores and
// refuses.
#include "projects/projectfields.h"

#include <gtest/gtest.h>

#include <map>

#include "base/clock.h"
#include "base/errors.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

class ProjectFieldsTest : public testing::Test {
 protected:
  ProjectFieldsTest() {
    state.folder = dir.AppFolder();
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.com\r\n");
    dir.Write("data/domains/site.com.zro", "[Session]\r\nCount=1\r\n[List]\r\nIndex\r\n");
    dir.Write("data/domains/projects/site.com/Index.zro",
              "[Index]\r\nurl=http://site.com/\r\ntitle=Home\r\nsubmitffa=0\r\nsubmitcustom=2\r\n"
              "startdate=1/2/2027\r\nbesttime=11:04:05 PM\r\ndaysbetween=7\r\n");
    editor.LoadDomains();
  }
  std::map<std::string, std::string> ShownBy(TProjectEditor& e) {
    std::map<std::string, std::string> m;
    for (auto& [key, value] : TProjectFields(e).Shown()) m[key] = value;
    return m;
  }

  clock::Fixed now{QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15))};
  test::TempFolder dir;
  TAppState state;
  TScriptedAnswerer answers;
  TProjectEditor editor{state, answers};
  TProjectFields fields{editor};
};

TEST_F(ProjectFieldsTest, EveryFieldIsShownOnceInItsOrderWithItsText) {
  std::vector<std::string> keys, expected;
  for (const auto& [key, value] : fields.Shown()) keys.push_back(key);
  for (std::string_view k : kEditorTextKeys) expected.emplace_back(k);
  for (std::string_view k : kEditorOptionKeys) expected.emplace_back(k);
  for (const char* k : {"submitcustom", "startdate", "enddate", "besttime", "daysbetween"})
    expected.emplace_back(k);
  EXPECT_EQ(keys, expected);

  const auto shown = ShownBy(editor);
  const std::map<std::string, std::string> texts = {
      {"title", "Home"},         {"company", ""},
      {"submitengines", "-1"},   {"submitffa", "0"},
      {"submitcustom", "2"},     {"startdate", "1/2/2027"},
      {"enddate", "12/10/2026"}, {"besttime", "11:04:05 PM"},
      {"daysbetween", "7"},
  };
  for (const auto& [key, text] : texts) EXPECT_EQ(shown.at(key), text) << key;
}

TEST_F(ProjectFieldsTest, SetStoresEachFieldAsShownAfterwards) {
  const struct {
    const char *key, *value, *shown;
  } cases[] = {
      {"title", "Art", "Art"},
      {"catagory", "Arts", "Arts"},
      {"submitffa", "TRUE", "-1"},
      {"submitengines", "no", "0"},
      {"submitnetworks", "0", "0"},
      {"genreport", "1", "-1"},
      {"emailreport", "Yes", "-1"},
      {"submitcustom", "1", "1"},
      {"startdate", "1/15/2027", "1/15/2027"},
      {"enddate", "2/1/2027", "2/1/2027"},
      {"besttime", "8:30:00 AM", "8:30:00 AM"},
      {"daysbetween", "14", "14"},
  };
  for (const auto& c : cases) fields.Set(c.key, c.value);
  // Read back from the file by another editor: each value was stored under its key.
  TAppState other;
  other.folder = dir.AppFolder();
  TProjectEditor reread(other, answers);
  reread.LoadDomains();
  const auto shown = ShownBy(reread);
  for (const auto& c : cases) EXPECT_EQ(shown.at(c.key), c.shown) << c.key << "=" << c.value;
}

TEST_F(ProjectFieldsTest, ValuesAFieldCannotTakeAndUnknownFieldsAreRefusedAndChangeNothing) {
  const auto before = fields.Shown();
  const auto file = dir.Read("data/domains/projects/site.com/Index.zro");
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, std::string>>{{"submitffa", "maybe"},
                                                        {"submitffa", ""},
                                                        {"submitcustom", "3"},
                                                        {"submitcustom", ""},
                                                        {"submitcustom", "01"},
                                                        {"startdate", "soon"},
                                                        {"besttime", "25:00"}}) {
    EXPECT_THROW(fields.Set(key, value), ConversionError) << key << "=" << value;
  }
  EXPECT_THROW(fields.Set("lastsub", "x"), NameError);
  EXPECT_THROW(fields.Set("", "x"), NameError);
  EXPECT_EQ(fields.Shown(), before);
  EXPECT_EQ(dir.Read("data/domains/projects/site.com/Index.zro"), file);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// Every field stored on one line of the project file holds what fits beside its key, whole;
// one byte more is refused and nothing changes.
TEST_F(ProjectFieldsTest, EveryOneLineFieldHoldsExactlyWhatFitsBesideItsKey) {
  const struct {
    std::string_view key;
    size_t limit;
  } known[] = {{"title", 249}, {"key1", 250}, {"url", 251}, {"name", 250}, {"alt_email", 245}};
  for (const auto& k : known) EXPECT_EQ(TProjectFields::MaxLength(k.key), k.limit) << k.key;

  for (std::string_view key : kEditorTextKeys) {
    const size_t limit = TProjectFields::MaxLength(key);
    ASSERT_EQ(limit + key.size() + 1, 255u) << key;
    const std::string file = dir.Read("data/domains/projects/site.com/Index.zro");
    const std::string tooLong(limit + 1, 'x');
    try {
      fields.Set(key, tooLong);
      ADD_FAILURE() << key << " took " << limit + 1 << " bytes";
    } catch (const ConversionError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(std::string(key)), std::string::npos) << text;
      EXPECT_NE(text.find(std::to_string(limit)), std::string::npos) << text;
    }
    EXPECT_EQ(dir.Read("data/domains/projects/site.com/Index.zro"), file) << key;

    const std::string full(limit, 'v');
    fields.Set(key, full);
    TAppState other;
    other.folder = dir.AppFolder();
    TProjectEditor reread(other, answers);
    reread.LoadDomains();
    EXPECT_EQ(reread.Text(key), full) << key;
  }
}

TEST_F(ProjectFieldsTest, WhatFitsIsCutAtAWholeCharacter) {
  const std::string e = "\xC3\xA9";  // two bytes
  const size_t limit = TProjectFields::MaxLength("title");
  EXPECT_EQ(TProjectFields::Fitted("title", std::string(limit - 1, 'a') + e),
            std::string(limit - 1, 'a'));
  EXPECT_EQ(TProjectFields::Fitted("title", std::string(limit - 2, 'a') + e + "b"),
            std::string(limit - 2, 'a') + e);
  EXPECT_EQ(TProjectFields::Fitted("title", "short"), "short");
  EXPECT_EQ(TProjectFields::LengthProblem("title", std::string(limit, 'a')), "");
}

}  // namespace
}  // namespace qs
