// Reading an HTTP/1.0 answer: cutting its header into lines, what each line says, and how
// much of what follows the header is the body. Bytes in, fields out: nothing here knows of
// sockets or events, so THttpCli raises its events around these calls and each rule can be
// tried on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The first line of the bytes received so far.
struct THttpLineCut {
  enum class TResult {
    Line,  // a whole line, up to its LF
    Wait,  // no LF yet, and room for more bytes in the line buffer
    Full,  // no LF, and the bytes fill the line buffer: no line end can fit any more
  };
  TResult result = TResult::Wait;
  std::string_view text;  // Line: without its LF and a CR before it
  size_t length = 0;      // Line: the bytes the line takes, its LF included
};
THttpLineCut CutHttpLine(std::string_view bytes, size_t bufferSize);

// `line` without a CR at its end.
std::string_view WithoutCr(std::string_view line);

// A line starting with "<html>", letter case ignored: the server sent a document without a
// header, and this line is the first of its body.
bool StartsHtmlDocument(std::string_view line);

// The status code of a status line ("HTTP/1.0" or "HTTP/1.1" first, the code in characters
// 10 to 12; 0 when they are not three digits or the line is shorter), or -1 for any other
// line.
int HttpStatusCodeOf(std::string_view line);

// A Content-Length value: a decimal number of at most 18 digits, blanks and tabs around it
// allowed; -1 for anything else.
int64_t HttpContentLengthOf(std::string_view value);

// How the body after an answer's header is read. This client speaks HTTP/1.0 and asks for no
// transfer coding: a body runs to the server's close, and Content-Length only tells whether
// there is one at all. A "Transfer-Encoding: chunked" body is delivered as it arrives.
enum class THttpBodyFraming {
  None,        // Content-Length: 0, the answer ends with its header
  WithHeader,  // an error status (400 and above): only the bytes that came with the header
  UntilClose,  // everything up to the close
};
THttpBodyFraming HttpBodyFramingOf(int statusCode, int64_t contentLength);

// The header of one answer as it is read, line by line, and the results taken from it.
struct THttpAnswer {
  // All header lines of one answer together; a header that never ends stops here.
  static constexpr size_t kMaxHeaderBytes = 256 * 1024;

  enum class TLineKind {
    Document,  // "<html>": no header, the line starts the body (nothing recorded)
    End,       // the empty line
    TooLong,   // the header has grown past kMaxHeaderBytes (the line is not recorded)
    Status,    // a status line: the code and the reason phrase taken
    Field,     // "name: value"
    Other,     // any other line, recorded as it is
  };
  struct TLine {
    TLineKind kind = TLineKind::Other;
    std::string name;        // Field: the name in lower case
    std::string_view value;  // Field: the value without the blanks before it
  };

  // Results; a new connection starts them again with Clear().
  int statusCode = 0;
  std::string reasonPhrase;
  std::vector<std::string> header;  // every recorded line, in order
  int64_t contentLength = -1;       // -1: none, or not a number
  std::string contentType;          // in lower case
  size_t headerBytes = 0;           // the bytes of the lines counted so far

  void Clear();
  // Counts `bytes` more header bytes; false once the header has grown too long.
  bool CountHeaderBytes(size_t bytes);
  // Reads one header line, without its line end, and records what it says. Content-Length
  // and Content-Type are taken here; what a Field means beyond that is the caller's.
  TLine TakeLine(std::string_view line);
  THttpBodyFraming BodyFraming() const { return HttpBodyFramingOf(statusCode, contentLength); }
};

}  // namespace qs
