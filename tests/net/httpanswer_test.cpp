// Reading an answer without a socket: the lines cut from the bytes received, what each
// header line records, and how the body after the header is framed.
#include "net/httpanswer.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

using TResult = THttpLineCut::TResult;
using TKind = THttpAnswer::TLineKind;

TEST(HttpAnswerParser, CutsLinesAtTheirLineFeed) {
  struct Case {
    std::string bytes;
    size_t buffer;
    TResult result;
    std::string text;
    size_t length;
  };
  const std::vector<Case> cases = {
      {"HTTP/1.0 200 OK\r\nrest", 64, TResult::Line, "HTTP/1.0 200 OK", 17},
      {"LF only\nrest", 64, TResult::Line, "LF only", 8},
      {"\r\nbody", 64, TResult::Line, "", 2},
      // A CR inside a line is no line end; only the one before the LF goes.
      {"a\rb\r\r\n", 64, TResult::Line, "a\rb\r", 6},
      {"no line end\r", 64, TResult::Wait, "", 0},
      {"1234567", 8, TResult::Wait, "", 0},
      {"12345678", 8, TResult::Full, "", 0},
      // A line end within the buffer is found however full it is.
      {"1234567\n", 8, TResult::Line, "1234567", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const THttpLineCut cut = CutHttpLine(c.bytes, c.buffer);
    EXPECT_EQ(cut.result, c.result);
    EXPECT_EQ(cut.text, c.text);
    EXPECT_EQ(cut.length, c.length);
  }
}

TEST(HttpAnswerParser, StatusCodesAndContentLengths) {
  const std::vector<std::pair<std::string, int>> statusLines = {
      {"HTTP/1.1 200 OK", 200}, {"HTTP/1.0 404", 404},   {"HTTP/1.1 2x0 Odd", 0},
      {"HTTP/1.1 20", 0},       {"HTTP/1.0", 0},         {"HTTP/2 200 OK", -1},
      {"http/1.1 200 OK", -1},  {"X: HTTP/1.1 200", -1}, {"HTTP/1.1 999 Max", 999},
  };
  for (const auto& [line, code] : statusLines) EXPECT_EQ(HttpStatusCodeOf(line), code) << line;

  const std::vector<std::pair<std::string, int64_t>> lengths = {
      {"5", 5},
      {" \t12\t ", 12},
      {"007", 7},
      {"", -1},
      {"  ", -1},
      {"-1", -1},
      {"+1", -1},
      {"1x", -1},
      {"1 2", -1},
      {"999999999999999999", 999999999999999999},
      {"1000000000000000000", -1},
  };
  for (const auto& [value, length] : lengths)
    EXPECT_EQ(HttpContentLengthOf(value), length) << "'" << value << "'";
}

TEST(HttpAnswerParser, HeaderLinesRecordWhatTheySay) {
  struct Step {
    std::string line;
    TKind kind;
    std::string name, value;  // Field
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int status;
    std::string reason;
    std::vector<std::string> header;
    int64_t contentLength;
    std::string contentType;
  };
  const std::vector<Case> cases = {
      {"status, fields in any letter case, the end",
       {{"HTTP/1.1 301 Moved Permanently", TKind::Status, "", ""},
        {"LOCATION:  /next", TKind::Field, "location", "/next"},
        {"Content-Type: Text/HTML; Charset=UTF-8", TKind::Field, "content-type",
         "Text/HTML; Charset=UTF-8"},
        {"cOnTeNt-LeNgTh:\t5", TKind::Field, "content-length", "\t5"},
        {"", TKind::End, "", ""}},
       301,
       "Moved Permanently",
       {"HTTP/1.1 301 Moved Permanently", "LOCATION:  /next",
        "Content-Type: Text/HTML; Charset=UTF-8", "cOnTeNt-LeNgTh:\t5"},
       5,
       "text/html; charset=utf-8"},
      {"a later field replaces an earlier one; a bad length is none",
       {{"Content-Length: 10", TKind::Field, "content-length", "10"},
        {"Content-Length: ten", TKind::Field, "content-length", "ten"},
        {"garbage", TKind::Other, "", ""}},
       0,
       "",
       {"Content-Length: 10", "Content-Length: ten", "garbage"},
       -1,
       ""},
      {"a second status line counts",
       {{"HTTP/1.1 100 Continue", TKind::Status, "", ""}, {"HTTP/1.0 200", TKind::Status, "", ""}},
       200,
       "",
       {"HTTP/1.1 100 Continue", "HTTP/1.0 200"},
       -1,
       ""},
      {"<html> starts the body and records nothing",
       {{"HTTP/1.0 200 OK", TKind::Status, "", ""}, {"<HtMl><body>", TKind::Document, "", ""}},
       200,
       "OK",
       {"HTTP/1.0 200 OK"},
       -1,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THttpAnswer answer;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.line);
      const THttpAnswer::TLine taken = answer.TakeLine(s.line);
      EXPECT_EQ(taken.kind, s.kind);
      EXPECT_EQ(taken.name, s.name);
      EXPECT_EQ(taken.value, s.value);
    }
    EXPECT_EQ(answer.statusCode, c.status);
    EXPECT_EQ(answer.reasonPhrase, c.reason);
    EXPECT_EQ(answer.header, c.header);
    EXPECT_EQ(answer.contentLength, c.contentLength);
    EXPECT_EQ(answer.contentType, c.contentType);
  }
}

TEST(HttpAnswerParser, AHeaderStopsAtItsLimitAndClearStartsAgain) {
  THttpAnswer answer;
  const std::string filler(1000, 'f');
  const std::string line = "X: " + filler;
  size_t taken = 0;
  while (answer.TakeLine(line).kind == TKind::Field) ++taken;
  EXPECT_EQ(taken, THttpAnswer::kMaxHeaderBytes / line.size());
  EXPECT_EQ(answer.header.size(), taken);  // the line past the limit is not recorded

  answer.TakeLine("HTTP/1.1 500 Oops");  // past the limit: not read
  EXPECT_EQ(answer.statusCode, 0);
  answer.Clear();
  EXPECT_EQ(answer.TakeLine("HTTP/1.1 200 OK").kind, TKind::Status);
  EXPECT_EQ(answer.header, std::vector<std::string>{"HTTP/1.1 200 OK"});
  EXPECT_EQ(answer.headerBytes, 15u);
}

TEST(HttpAnswerParser, BodyFramingByStatusAndLength) {
  struct Case {
    int status;
    int64_t length;
    THttpBodyFraming framing;
  };
  const std::vector<Case> cases = {
      {200, -1, THttpBodyFraming::UntilClose},
      // Content-Length does not end the body early: it runs to the close.
      {200, 2, THttpBodyFraming::UntilClose},
      {200, 0, THttpBodyFraming::None},
      {0, -1, THttpBodyFraming::UntilClose},  // no status line at all
      {399, -1, THttpBodyFraming::UntilClose},
      {400, -1, THttpBodyFraming::WithHeader},
      {404, 100, THttpBodyFraming::WithHeader},
      {500, 0, THttpBodyFraming::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.length));
    EXPECT_EQ(HttpBodyFramingOf(c.status, c.length), c.framing);
  }
  // "Transfer-Encoding: chunked" is not a coding this client asks for or undoes.
  THttpAnswer answer;
  for (const char* line : {"HTTP/1.1 200 OK", "Transfer-Encoding: chunked"}) answer.TakeLine(line);
  EXPECT_EQ(answer.BodyFraming(), THttpBodyFraming::UntilClose);
}

}  // namespace
}  // namespace qs
