// Fuzz target for the IndexNow change ledger, which any process sharing the folder, an
// editor or a damaged disk may have written.
//
// Checked, with a trap on the first failure:
//   - reading never throws or crashes, and counts no more damaged lines than there are lines;
//   - what was read, written again, reads back as the same entries with no damaged line;
//   - the CSV of it has one line per entry after its header (no field breaks a line).
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "indexnow/changeledger.h"

namespace {

[[noreturn]] void Fail(const char* what, int line) {
  std::fprintf(stderr, "fuzz_ledger: check failed at line %d: %s\n", line, what);
  std::fflush(stderr);
  __builtin_trap();
}
#define CHECK(cond)                     \
  do {                                  \
    if (!(cond)) Fail(#cond, __LINE__); \
  } while (0)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int damaged = -1;
  const qs::TChangeLedger ledger = qs::TChangeLedger::Parse(text, &damaged);
  size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  CHECK(damaged >= 0 && static_cast<size_t>(damaged) <= lines);

  int again = -1;
  const qs::TChangeLedger back = qs::TChangeLedger::Parse(ledger.Text(), &again);
  CHECK(again == 0);
  CHECK(back.Entries() == ledger.Entries());

  const std::string csv = qs::LedgerCsv(ledger);
  size_t csvLines = 0;
  bool quoted = false;
  for (char c : csv) {
    if (c == '"') quoted = !quoted;
    if (c == '\n' && !quoted) ++csvLines;
  }
  CHECK(csvLines == ledger.Size() + 1);
  return 0;
}
