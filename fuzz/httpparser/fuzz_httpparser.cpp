// An answer's header read by the pure parser, as the client reads it: the bytes arrive in
// pieces (sizes chosen by the first input byte) into a line buffer of the client's size, the
// lines are cut from its front and each is taken, until the header ends, a document starts,
// the header grows too long or a line fills the buffer.
//
// Checked, with a trap on the first failure:
//   - a cut line is the bytes up to the first LF, less one CR before it, and a cut without
//     a LF waits exactly while the buffer has room;
//   - every recorded header line is a cut line, shorter than the buffer, and all of them
//     together stay within the header's limit;
//   - the status code is 0 to 999, the content length -1 or a number of at most 18 digits,
//     the content type has no upper-case letter, a field's name no upper-case letter and no
//     colon, its value no leading blank;
//   - the body framing is None exactly for a content length of 0.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/httpanswer.h"

namespace {

constexpr size_t kBuffer = 8192;  // THttpCli::kLineBufferSize

void Check(bool condition) {
  if (!condition) std::abort();
}

bool HasUpper(std::string_view text) {
  for (char c : text)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

// Checks one cut against the bytes it was cut from.
void CheckCut(std::string_view bytes, const qs::THttpLineCut& cut) {
  const size_t lf = bytes.find('\n');
  if (lf == std::string_view::npos) {
    Check(cut.result == (bytes.size() < kBuffer ? qs::THttpLineCut::TResult::Wait
                                                : qs::THttpLineCut::TResult::Full));
    return;
  }
  Check(cut.result == qs::THttpLineCut::TResult::Line);
  Check(cut.length == lf + 1);
  std::string_view expected = bytes.substr(0, lf);
  if (!expected.empty() && expected.back() == '\r') expected.remove_suffix(1);
  Check(cut.text == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint32_t seed = data[0] + 1u;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  qs::THttpAnswer answer;
  std::string buffer;
  size_t at = 0;
  size_t recordedBytes = 0;
  bool over = false;
  while (!over) {
    // Fill the room the buffer has, one piece at a time, as a socket read would.
    if (at < input.size() && buffer.size() < kBuffer) {
      seed = seed * 1103515245u + 12345u;
      const size_t piece =
          std::min<size_t>({1 + (seed >> 16) % 700, kBuffer - buffer.size(), input.size() - at});
      buffer.append(input.substr(at, piece));
      at += piece;
    }
    const qs::THttpLineCut cut = qs::CutHttpLine(buffer, kBuffer);
    CheckCut(buffer, cut);
    if (cut.result == qs::THttpLineCut::TResult::Wait) {
      if (at >= input.size()) break;  // the server closed
      continue;
    }
    if (cut.result == qs::THttpLineCut::TResult::Full) break;
    const std::string line(cut.text);
    const size_t before = answer.header.size();
    const qs::THttpAnswer::TLine taken = answer.TakeLine(line);
    using TKind = qs::THttpAnswer::TLineKind;
    switch (taken.kind) {
      case TKind::End:
        Check(line.empty());
        over = true;
        break;
      case TKind::Document:
        Check(qs::StartsHtmlDocument(line));
        over = true;
        break;
      case TKind::TooLong:
        Check(recordedBytes + line.size() > qs::THttpAnswer::kMaxHeaderBytes);
        over = true;
        break;
      case TKind::Field:
        Check(!HasUpper(taken.name) && taken.name.find(':') == std::string::npos);
        Check(taken.value.empty() || taken.value.front() != ' ');
        [[fallthrough]];
      case TKind::Status:
      case TKind::Other:
        Check(answer.header.size() == before + 1 && answer.header.back() == line);
        Check(line.size() < kBuffer);
        recordedBytes += line.size();
        break;
    }
    const bool recorded =
        taken.kind == TKind::Status || taken.kind == TKind::Field || taken.kind == TKind::Other;
    Check(answer.header.size() == before + (recorded ? 1 : 0));
    buffer.erase(0, cut.length);
  }

  Check(recordedBytes <= qs::THttpAnswer::kMaxHeaderBytes);
  Check(answer.statusCode >= 0 && answer.statusCode <= 999);
  Check(answer.contentLength >= -1 && answer.contentLength < 1000000000000000000);
  Check(!HasUpper(answer.contentType));
  Check((answer.BodyFraming() == qs::THttpBodyFraming::None) == (answer.contentLength == 0));
  return 0;
}
