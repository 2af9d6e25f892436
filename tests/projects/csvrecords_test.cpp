// Comma-separated records: what CsvLine writes reads back field for field, files written by
// other programs read as they mean, and a malformed record names its line.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "projects/csvrecords.h"

namespace qs {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvRecords, WrittenRecordsReadBackWithTheirLines) {
  const std::vector<Fields> records = {
      {"url", "title", "description"},
      {"http://a.example/", "He said \"hi\", then left", "two\r\nlines"},
      {"", " leading and trailing ", "one\nline break, and \"\"quotes\"\""},
      {"Mejor posición", "Tipo de buscador ✓", "日本語,カンマ"},
      {"\"", ",", ""},
  };
  std::string text;
  for (const Fields& r : records) text += CsvLine(r);
  const std::vector<TCsvRecord> read = ReadCsvRecords(text);
  ASSERT_EQ(read.size(), records.size()) << text;
  // A record starts on the line after the line breaks of the quoted fields before it.
  const int lines[] = {1, 2, 4, 6, 7};
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(read[i].fields, records[i]) << "record " << i;
    EXPECT_EQ(read[i].line, lines[i]) << "record " << i;
  }
  // A first field that starts with a byte-order mark keeps it, also on a file's first line.
  const Fields bom = {"\xEF\xBB\xBFx", "y"};
  ASSERT_EQ(ReadCsvRecords(CsvLine(bom)).size(), 1u);
  EXPECT_EQ(ReadCsvRecords(CsvLine(bom))[0].fields, bom);
}

TEST(CsvRecords, ReadsFilesOtherProgramsWrite) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Fields> records;
  } cases[] = {
      {"line feeds only", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"no line end at the end", "a,b\r\nc,\"d\"", {{"a", "b"}, {"c", "d"}}},
      {"byte-order mark", "\xEF\xBB\xBFurl,title\r\n", {{"url", "title"}}},
      {"blank lines passed over", "a\r\n\r\n\nb\r\n", {{"a"}, {"b"}}},
      {"empty fields, a comma at the end", "a,,\r\n,\"\",x", {{"a", "", ""}, {"", "", "x"}}},
      {"quoted empty field alone on a line is a blank line", "a\n\"\"\nb\n", {{"a"}, {"b"}}},
  };
  for (const Case& c : cases) {
    std::vector<Fields> got;
    for (const TCsvRecord& r : ReadCsvRecords(c.text)) got.push_back(r.fields);
    EXPECT_EQ(got, c.records) << c.name;
  }
}

TEST(CsvRecords, MalformedRecordNamesItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"a,b\r\nc,\"open\r\nstill open", "line 2: a quoted field is not closed"},
      {"a\r\n\"x\"y,b\r\n", "line 2: text follows the closing quote"},
      {"a\r\nb\r\n\"multi\nline\",c\r\nab\"c\r\n", "line 5: a double quote inside a field"},
  };
  for (const auto& c : cases) {
    try {
      ReadCsvRecords(c.text);
      ADD_FAILURE() << "read: " << c.text;
    } catch (const ConversionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qs
