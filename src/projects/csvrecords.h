// Comma-separated records as RFC 4180 writes them: fields separated by commas, a field in
// double quotes may hold commas, line breaks and doubled quotes, records end with CRLF or LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct TCsvRecord {
  int line = 0;  // the line of the text the record starts on, from 1
  std::vector<std::string> fields;
};

// Every record of `text` (a byte-order mark in front is read as nothing; a last record
// without its line end counts; empty lines are passed over). Throws ConversionError naming
// the line for a quote left open, text after a closing quote, or a quote inside an unquoted
// field.
std::vector<TCsvRecord> ReadCsvRecords(std::string_view text);

// One record with its CRLF, each field through AppendCsvField.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace qs
