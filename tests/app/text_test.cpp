// Byte-level text helpers.
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/errors.h"

namespace qs {
namespace {

TEST(Text, CutsNeverSplitAUtf8Sequence) {
  const std::string e = "\xC3\xA9";             // 2 bytes
  const std::string euro = "\xE2\x82\xAC";      // 3 bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
  struct Case {
    std::string text;
    size_t limit;
    size_t cut;
  } cases[] = {
      {"abc", 5, 3},
      {"abcdef", 3, 3},
      {"ab" + e, 3, 2},
      {"ab" + e, 4, 4},
      {"a" + euro, 2, 1},
      {"a" + euro, 3, 1},
      {"a" + euro + "b", 4, 4},
      {"a" + clef, 4, 1},
      {"a" + clef + "z", 5, 5},
      {"ab\x80\x80\x80\x80z", 4, 4},  // stray continuation bytes are cut as bytes
      {"\xC3", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8CutLength(c.text, c.limit), c.cut) << c.limit;
}

TEST(Text, CaseIsIgnoredForAsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("LiSt", "list"));
  EXPECT_FALSE(EqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));
  EXPECT_FALSE(EqualsIgnoreCase("list", "lists"));
  EXPECT_TRUE(LessIgnoreCase("apple", "Banana"));
  EXPECT_FALSE(LessIgnoreCase("B", "a"));
}

TEST(Text, ReplaceAllIsCaseSensitive) {
  EXPECT_EQ(ReplaceAll("/a/B/", "/", "_"), "_a_B_");
  EXPECT_EQ(ReplaceAll("$url $URL $url", "$url", "x"), "x $URL x");
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(Text, WholeNumbersTakeASignAndDigitsWithin32Bits) {
  const std::pair<const char*, int32_t> good[] = {
      {"0", 0}, {"+7", 7}, {"-12", -12}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
  };
  for (const auto& [text, value] : good) EXPECT_EQ(WholeNumber(text), value) << text;
  for (const char* bad : {"", "+", "-", " 1", "1 ", "1.5", "0x10", "2147483648", "ten"}) {
    try {
      WholeNumber(bad);
      ADD_FAILURE() << bad;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

TEST(Text, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"\"", "\"\"\"\""},
  };
  for (const auto& [field, stored] : cases) {
    std::string line = "x,";
    AppendCsvField(line, field);
    EXPECT_EQ(line, std::string("x,") + stored) << field;
  }
}

}  // namespace
}  // namespace qs
