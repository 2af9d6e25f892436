#include "net/httpanswer.h"

#include "base/text.h"

namespace qs {

THttpLineCut CutHttpLine(std::string_view bytes, size_t bufferSize) {
  THttpLineCut cut;
  const size_t lf = bytes.find('\n');
  if (lf == std::string_view::npos) {
    cut.result =
        bytes.size() < bufferSize ? THttpLineCut::TResult::Wait : THttpLineCut::TResult::Full;
    return cut;
  }
  cut.result = THttpLineCut::TResult::Line;
  cut.text = WithoutCr(bytes.substr(0, lf));
  cut.length = lf + 1;
  return cut;
}

std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool StartsHtmlDocument(std::string_view line) {
  constexpr std::string_view kHtml = "<html>";
  return line.size() >= kHtml.size() && EqualsIgnoreCase(line.substr(0, kHtml.size()), kHtml);
}

int HttpStatusCodeOf(std::string_view line) {
  if (line.rfind("HTTP/1.0", 0) != 0 && line.rfind("HTTP/1.1", 0) != 0) return -1;
  int code = 0;
  if (line.size() >= 12) {
    for (size_t i = 9; i < 12; ++i) {
      if (line[i] < '0' || line[i] > '9') return 0;
      code = code * 10 + (line[i] - '0');
    }
  }
  return code;
}

int64_t HttpContentLengthOf(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.empty() || value.size() > 18) return -1;
  int64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

THttpBodyFraming HttpBodyFramingOf(int statusCode, int64_t contentLength) {
  if (contentLength == 0) return THttpBodyFraming::None;
  if (statusCode >= 400) return THttpBodyFraming::WithHeader;
  return THttpBodyFraming::UntilClose;
}

void THttpAnswer::Clear() {
  header.clear();
  statusCode = 0;
  reasonPhrase.clear();
  contentLength = -1;
  contentType.clear();
  headerBytes = 0;
}

bool THttpAnswer::CountHeaderBytes(size_t bytes) {
  headerBytes += bytes;
  return headerBytes <= kMaxHeaderBytes;
}

THttpAnswer::TLine THttpAnswer::TakeLine(std::string_view line) {
  TLine taken;
  if (StartsHtmlDocument(line)) {
    taken.kind = TLineKind::Document;
    return taken;
  }
  if (line.empty()) {
    taken.kind = TLineKind::End;
    return taken;
  }
  if (!CountHeaderBytes(line.size())) {
    taken.kind = TLineKind::TooLong;
    return taken;
  }
  header.emplace_back(line);
  if (const int code = HttpStatusCodeOf(line); code >= 0) {
    // Characters 10 to 12 are the code, 14 on the reason.
    taken.kind = TLineKind::Status;
    statusCode = code;
    reasonPhrase = line.size() > 13 ? std::string(line.substr(13)) : std::string();
    return taken;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return taken;
  taken.kind = TLineKind::Field;
  taken.name = std::string(line.substr(0, colon));
  for (char& c : taken.name) c = AsciiLower(c);
  taken.value = line.substr(colon + 1);
  while (!taken.value.empty() && taken.value.front() == ' ') taken.value.remove_prefix(1);
  if (taken.name == "content-length") {
    contentLength = HttpContentLengthOf(taken.value);
  } else if (taken.name == "content-type") {
    contentType = std::string(taken.value);
    for (char& c : contentType) c = AsciiLower(c);
  }
  return taken;
}

}  // namespace qs
