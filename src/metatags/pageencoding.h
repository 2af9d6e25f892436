// A page's bytes as text and back. The encoding is chosen as a browser chooses it: a
// byte-order mark, then the charset the server named, then a <meta> declaration in the first
// 1,024 bytes, else UTF-8 when the bytes are valid UTF-8 and Windows-1252 when they are not.
// The page is saved in the encoding it came in, so a page loaded and saved unchanged gives
// back its bytes; a character the encoding cannot hold is written as a numeric character
// reference (&#NNN;), which every browser reads back as that character.
#pragma once

#include <string>
#include <string_view>

namespace qs {

struct TPageEncoding {
  // "UTF-8", "UTF-16LE", "UTF-16BE", "windows-1252", or another name the platform's text
  // converters know.
  std::string name = "UTF-8";
  bool bom = false;  // the page starts with a byte-order mark
  bool operator==(const TPageEncoding&) const = default;
};

struct TDecodedPage {
  std::string text;  // UTF-8, without the byte-order mark
  TPageEncoding encoding;
};

// The encoding an encoding label names, as browsers read labels ("latin1" and "iso-8859-1"
// are Windows-1252, "utf8" is UTF-8, "utf-16" is UTF-16LE); an empty name when no converter
// here knows the label.
std::string EncodingForLabel(std::string_view label);

// The charset parameter of a Content-Type header value, or empty.
std::string CharsetOfContentType(std::string_view contentType);

// The label of the first <meta charset> or <meta http-equiv="Content-Type" content="...;
// charset=..."> among the first 1,024 bytes, or empty. Comments and other tags' attribute
// values are passed over.
std::string DeclaredCharset(std::string_view bytes);

// The page's text and encoding. `contentType` is the HTTP Content-Type of a downloaded page.
// An encoding that would not give back the same bytes when saving (a page declared UTF-8
// that holds other bytes, say) is replaced by Windows-1252, which holds every byte.
TDecodedPage DecodePage(std::string_view bytes, std::string_view contentType = {});

// The text (UTF-8) in the encoding, with its byte-order mark when it had one.
std::string EncodePage(std::string_view text, const TPageEncoding& encoding);

}  // namespace qs
