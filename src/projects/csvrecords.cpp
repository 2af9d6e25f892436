#include "projects/csvrecords.h"

#include "base/errors.h"
#include "base/text.h"

namespace qs {

std::vector<TCsvRecord> ReadCsvRecords(std::string_view text) {
  text = WithoutByteOrderMark(text);
  std::vector<TCsvRecord> records;
  TCsvRecord record;
  std::string field;
  int line = 1;
  size_t i = 0;
  auto fail = [&](const std::string& what) {
    throw ConversionError("line " + std::to_string(record.line) + ": " + what);
  };
  auto endRecord = [&] {
    record.fields.push_back(std::move(field));
    field.clear();
    // A line with nothing on it is no record (a blank line at the end of a file, say).
    if (record.fields.size() > 1 || !record.fields.front().empty())
      records.push_back(std::move(record));
    record = TCsvRecord{};
  };
  while (i < text.size()) {
    if (record.fields.empty() && field.empty()) record.line = line;
    const char c = text[i];
    if (c == '"' && field.empty()) {
      // A quoted field: up to the quote that is not doubled.
      ++i;
      for (;;) {
        if (i >= text.size()) fail("a quoted field is not closed");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (text[i] == '\n') ++line;
        field += text[i++];
      }
      if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
        fail("text follows the closing quote of a field");
      continue;
    }
    if (c == ',') {
      record.fields.push_back(std::move(field));
      field.clear();
      ++i;
      // A comma at the very end leaves one empty field after it.
      if (i == text.size()) endRecord();
      continue;
    }
    if (c == '\r' || c == '\n') {
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      endRecord();
      ++line;
      continue;
    }
    if (c == '"') fail("a double quote inside a field that does not start with one");
    field += c;
    ++i;
  }
  if (!field.empty() || !record.fields.empty()) endRecord();
  return records;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    // A byte-order mark at the start of a line would be read as nothing when the line is
    // the first of a file: a first field that starts with one is quoted.
    if (i == 0 && WithoutByteOrderMark(fields[0]).size() != fields[0].size())
      line += "\"" + ReplaceAll(fields[0], "\"", "\"\"") + "\"";
    else
      AppendCsvField(line, fields[i]);
  }
  return line + "\r\n";
}

}  // namespace qs
