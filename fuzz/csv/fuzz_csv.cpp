// Fuzz target for comma-separated records (the import of a domain's projects reads them).
//
// The input is the file. Checked, with a trap on the first failure:
//   - reading either gives records or throws ConversionError naming a line ("line N: ...")
//     that lies within the input;
//   - the records' lines rise and each lies within the input;
//   - what CsvLine writes of the records reads back as the same records (empty records
//     aside, which are read as blank lines).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "projects/csvrecords.h"

namespace {

int LinesOf(std::string_view text) {
  int lines = 1;
  for (char c : text)
    if (c == '\n' || c == '\r') ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<qs::TCsvRecord> records;
  try {
    records = qs::ReadCsvRecords(text);
  } catch (const qs::ConversionError& e) {
    const std::string what = e.what();
    if (!what.starts_with("line ")) __builtin_trap();
    const int line = std::stoi(what.substr(5));
    if (line < 1 || line > LinesOf(text)) __builtin_trap();
    return 0;
  }
  int last = 0;
  std::string written;
  std::vector<qs::TCsvRecord> kept;
  for (const qs::TCsvRecord& r : records) {
    if (r.line <= last || r.line > LinesOf(text) || r.fields.empty()) __builtin_trap();
    last = r.line;
    if (r.fields.size() == 1 && r.fields[0].empty()) continue;
    written += qs::CsvLine(r.fields);
    kept.push_back(r);
  }
  const std::vector<qs::TCsvRecord> again = qs::ReadCsvRecords(written);
  if (again.size() != kept.size()) __builtin_trap();
  for (size_t i = 0; i < kept.size(); ++i)
    if (again[i].fields != kept[i].fields) __builtin_trap();
  return 0;
}
