// Byte-level text helpers shared by every subsystem. Texts are std::string holding UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Letter case is ignored for the ASCII letters only; every other byte compares exactly.
inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}
bool LessIgnoreCase(std::string_view a, std::string_view b);

// Length of the longest prefix of `text` of at most `limit` bytes that does not end inside
// a UTF-8 sequence. Bytes that are not valid UTF-8 are cut as single bytes.
size_t Utf8CutLength(std::string_view text, size_t limit);

// `text` cut to at most `limit` bytes at a UTF-8 boundary.
inline std::string_view CutUtf8(std::string_view text, size_t limit) {
  return text.substr(0, Utf8CutLength(text, limit));
}

// A UTF-8 byte-order mark (EF BB BF) in front of a text file, as some editors write it. It
// says only that the file is UTF-8, which every text of the program is: every reader of a
// text file reads it as nothing, and the program writes none.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// `text` without a byte-order mark at its start.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}
inline void DropByteOrderMark(std::string& text) {
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
}

// The lines of a text: a line ends at CR LF, at LF or at a lone CR; a line break at the very
// end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Every occurrence of `from` replaced by `to`, letter case significant.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// A whole number typed by the user: an optional "+", then an optional "-" and decimal digits
// within 32 bits, nothing else (no blanks). Anything else throws ConversionError
// "'<text>' is not a valid integer value".
int32_t WholeNumber(std::string_view text);

// Appends `field` to a CSV line as it stands, or in double quotes (each one in it doubled)
// when it holds a comma, a double quote or a line break, or starts or ends with a blank.
void AppendCsvField(std::string& line, std::string_view field);

// The text as HTML text or attribute value: "&", "\"", "<" and ">" become entities, so that
// text from outside can neither end an attribute nor make markup of its own.
std::string HtmlEscaped(std::string_view value);

// Whether `text` is well-formed UTF-8 (no overlong form, no surrogate, nothing above
// U+10FFFF).
bool IsUtf8(std::string_view text);
// `text` as UTF-8. Well-formed UTF-8 stays as it is; any other text is taken for the 8-bit
// text that older engine tables and servers write, Latin-1 as the web reads that label
// (windows-1252: bytes 80-9F are the typographic quotes, dashes and the euro sign), and each
// byte converted.
std::string AsUtf8(std::string_view text);

}  // namespace qs
