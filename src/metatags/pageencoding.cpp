#include "metatags/pageencoding.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <unordered_map>

#include "base/text.h"

namespace qs {

namespace {

constexpr std::string_view kUtf8 = "UTF-8";
constexpr std::string_view kUtf16Le = "UTF-16LE";
constexpr std::string_view kUtf16Be = "UTF-16BE";
constexpr std::string_view kWindows1252 = "windows-1252";

// Bytes 0x80 to 0x9F of Windows-1252. The five bytes the code page leaves unassigned stand
// for the control characters of the same number, as browsers read them, so every byte has
// a character and every page holds its bytes.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithIgnoreCase(std::string_view text, size_t at, std::string_view lowerNeedle) {
  if (at + lowerNeedle.size() > text.size()) return false;
  for (size_t k = 0; k < lowerNeedle.size(); ++k)
    if (AsciiLower(text[at + k]) != lowerNeedle[k]) return false;
  return true;
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// ---- Windows-1252, from the table above

std::string DecodeWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(qsizetype(bytes.size()));
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += QChar(b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char16_t(b));
  }
  return text.toStdString();
}

// The byte of `codePoint` in Windows-1252, or -1 when it has none.
int Windows1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
  for (size_t i = 0; i < kWindows1252High.size(); ++i)
    if (kWindows1252High[i] == codePoint) return int(0x80 + i);
  return -1;
}

// ---- the platform's converters

std::string FromQByteArray(const QByteArray& bytes) {
  return std::string(bytes.constData(), size_t(bytes.size()));
}

// A converter's name as Qt takes it: its own encodings by enum, any other by name.
QStringDecoder Decoder(const std::string& name) {
  constexpr auto flags =
      QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
  if (auto builtIn = QStringConverter::encodingForName(name.c_str()))
    return QStringDecoder(*builtIn, flags);
  return QStringDecoder(name.c_str(), flags);
}
QStringEncoder Encoder(const std::string& name) {
  constexpr auto flags = QStringConverter::Flag::Stateless;
  if (auto builtIn = QStringConverter::encodingForName(name.c_str()))
    return QStringEncoder(*builtIn, flags);
  return QStringEncoder(name.c_str(), flags);
}

// True when `bytes` decode in the encoding without an invalid sequence; the text then goes
// to `text`.
bool Decode(std::string_view bytes, const std::string& name, std::string& text) {
  if (name == kWindows1252) {
    text = DecodeWindows1252(bytes);
    return true;
  }
  QStringDecoder decoder = Decoder(name);
  if (!decoder.isValid()) return false;
  const QString decoded = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (decoder.hasError()) return false;
  // Valid UTF-8 is its own text; the copy keeps it exactly as it came.
  text = name == kUtf8 ? std::string(bytes) : decoded.toStdString();
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  std::string unused;
  return Decode(bytes, std::string(kUtf8), unused);
}

std::string NumericReference(char32_t codePoint) {
  return "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
}

// Whether an encoding known to the platform by name can hold a character: the character
// must come back from its bytes. Remembered per character, as pages repeat theirs.
class TEncodable {
 public:
  explicit TEncodable(const std::string& name) : name_(name) {}
  bool operator()(char32_t codePoint) {
    auto [it, added] = known_.try_emplace(codePoint, false);
    if (added) {
      const QString one = QString::fromUcs4(&codePoint, 1);
      QStringEncoder encoder = Encoder(name_);
      const QByteArray bytes = encoder(one);
      QStringDecoder decoder = Decoder(name_);
      it->second = !encoder.hasError() && !bytes.isEmpty() && decoder(bytes) == one;
    }
    return it->second;
  }

 private:
  std::string name_;
  std::unordered_map<char32_t, bool> known_;
};

std::string Bom(const std::string& name) {
  if (name == kUtf8) return "\xEF\xBB\xBF";
  if (name == kUtf16Le) return "\xFF\xFE";
  if (name == kUtf16Be) return "\xFE\xFF";
  return {};
}

// The WHATWG rule for a meta declaration: a page whose <meta> could be read as ASCII is not
// UTF-16, and x-user-defined is read as Windows-1252.
std::string EncodingForDeclaration(std::string_view label) {
  if (Lower(Trim(label)) == "x-user-defined") return std::string(kWindows1252);
  std::string name = EncodingForLabel(label);
  if (name == kUtf16Le || name == kUtf16Be) name = kUtf8;
  return name;
}

// The charset named in a meta element's content ("text/html; charset=..."), or empty.
std::string CharsetInContent(std::string_view content) {
  size_t at = 0;
  for (;;) {
    size_t found = std::string_view::npos;
    for (size_t i = at; i + 7 <= content.size(); ++i)
      if (StartsWithIgnoreCase(content, i, "charset")) {
        found = i;
        break;
      }
    if (found == std::string_view::npos) return {};
    size_t p = found + 7;
    while (p < content.size() && IsBlank(content[p])) ++p;
    if (p >= content.size() || content[p] != '=') {
      at = p;
      continue;
    }
    ++p;
    while (p < content.size() && IsBlank(content[p])) ++p;
    if (p >= content.size()) return {};
    if (content[p] == '"' || content[p] == '\'') {
      const size_t close = content.find(content[p], p + 1);
      if (close == std::string_view::npos) return {};
      return std::string(content.substr(p + 1, close - p - 1));
    }
    size_t end = p;
    while (end < content.size() && !IsBlank(content[end]) && content[end] != ';') ++end;
    return std::string(content.substr(p, end - p));
  }
}

struct TAttribute {
  std::string name, value;
};

// Reads one attribute of a tag from `p` on; false at the tag's ">" (p then after it) or at
// the end of the bytes (p then at the end).
bool NextAttribute(std::string_view s, size_t& p, TAttribute& attribute) {
  while (p < s.size() && (IsBlank(s[p]) || s[p] == '/')) ++p;
  if (p >= s.size()) return false;
  if (s[p] == '>') {
    ++p;
    return false;
  }
  attribute = {};
  size_t start = p;
  if (s[p] == '=') ++p;  // a name may start with "="
  while (p < s.size() && !IsBlank(s[p]) && s[p] != '=' && s[p] != '>' && s[p] != '/') ++p;
  attribute.name = Lower(s.substr(start, p - start));
  while (p < s.size() && IsBlank(s[p])) ++p;
  if (p >= s.size() || s[p] != '=') return true;
  ++p;
  while (p < s.size() && IsBlank(s[p])) ++p;
  if (p >= s.size()) return false;
  if (s[p] == '"' || s[p] == '\'') {
    const size_t close = s.find(s[p], p + 1);
    if (close == std::string_view::npos) {
      p = s.size();
      return false;
    }
    attribute.value = std::string(s.substr(p + 1, close - p - 1));
    p = close + 1;
    return true;
  }
  start = p;
  while (p < s.size() && !IsBlank(s[p]) && s[p] != '>') ++p;
  attribute.value = std::string(s.substr(start, p - start));
  return true;
}

}  // namespace

std::string EncodingForLabel(std::string_view label) {
  const std::string l = Lower(Trim(label));
  if (l.empty()) return {};
  static const std::unordered_map<std::string_view, std::string_view> kLabels = {
      {"unicode-1-1-utf-8", kUtf8},
      {"unicode11utf8", kUtf8},
      {"unicode20utf8", kUtf8},
      {"utf-8", kUtf8},
      {"utf8", kUtf8},
      {"x-unicode20utf8", kUtf8},
      {"unicodefffe", kUtf16Be},
      {"utf-16be", kUtf16Be},
      {"csunicode", kUtf16Le},
      {"iso-10646-ucs-2", kUtf16Le},
      {"ucs-2", kUtf16Le},
      {"unicode", kUtf16Le},
      {"unicodefeff", kUtf16Le},
      {"utf-16", kUtf16Le},
      {"utf-16le", kUtf16Le},
      {"ansi_x3.4-1968", kWindows1252},
      {"ascii", kWindows1252},
      {"cp1252", kWindows1252},
      {"cp819", kWindows1252},
      {"csisolatin1", kWindows1252},
      {"ibm819", kWindows1252},
      {"iso-8859-1", kWindows1252},
      {"iso-ir-100", kWindows1252},
      {"iso8859-1", kWindows1252},
      {"iso88591", kWindows1252},
      {"iso_8859-1", kWindows1252},
      {"iso_8859-1:1987", kWindows1252},
      {"l1", kWindows1252},
      {"latin1", kWindows1252},
      {"us-ascii", kWindows1252},
      {"windows-1252", kWindows1252},
      {"x-cp1252", kWindows1252},
  };
  if (auto it = kLabels.find(l); it != kLabels.end()) return std::string(it->second);
  // Any other encoding the platform's converters know (with ICU, the ISO 8859 parts, the
  // other Windows code pages, Shift_JIS, ...).
  if (Decoder(l).isValid() && Encoder(l).isValid()) return l;
  return {};
}

std::string CharsetOfContentType(std::string_view contentType) {
  // The media type comes first; the parameters follow its ";".
  const size_t semicolon = contentType.find(';');
  if (semicolon == std::string_view::npos) return {};
  return std::string(Trim(CharsetInContent(contentType.substr(semicolon + 1))));
}

std::string DeclaredCharset(std::string_view bytes) {
  const std::string_view s = bytes.substr(0, std::min<size_t>(bytes.size(), 1024));
  size_t p = 0;
  while (p < s.size()) {
    if (s.compare(p, 4, "<!--") == 0) {
      const size_t end = s.find("-->", p + 2);
      if (end == std::string_view::npos) return {};
      p = end + 3;
    } else if (StartsWithIgnoreCase(s, p, "<meta") && p + 5 < s.size() &&
               (IsBlank(s[p + 5]) || s[p + 5] == '/')) {
      p += 5;
      std::string charset, httpEquiv, content;
      bool haveContent = false;
      TAttribute a;
      while (NextAttribute(s, p, a)) {
        if (a.name == "charset" && charset.empty()) charset = a.value;
        if (a.name == "http-equiv" && httpEquiv.empty()) httpEquiv = Lower(Trim(a.value));
        if (a.name == "content" && !haveContent) content = a.value, haveContent = true;
      }
      if (!charset.empty()) return charset;
      if (httpEquiv == "content-type" && haveContent) {
        std::string named = CharsetInContent(content);
        if (!named.empty()) return named;
      }
    } else if (s[p] == '<' && p + 1 < s.size() &&
               (IsAsciiLetter(s[p + 1]) ||
                (s[p + 1] == '/' && p + 2 < s.size() && IsAsciiLetter(s[p + 2])))) {
      // Another tag: its attributes are passed over whole, so a quoted "<meta" is no tag.
      p += s[p + 1] == '/' ? 2 : 1;
      while (p < s.size() && !IsBlank(s[p]) && s[p] != '>') ++p;
      TAttribute a;
      while (NextAttribute(s, p, a)) {
      }
    } else if (s[p] == '<' && p + 1 < s.size() &&
               (s[p + 1] == '!' || s[p + 1] == '/' || s[p + 1] == '?')) {
      const size_t end = s.find('>', p + 1);
      if (end == std::string_view::npos) return {};
      p = end + 1;
    } else {
      ++p;
    }
  }
  return {};
}

TDecodedPage DecodePage(std::string_view bytes, std::string_view contentType) {
  TDecodedPage page;
  TPageEncoding& e = page.encoding;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    e = {std::string(kUtf8), true};
  else if (bytes.substr(0, 2) == "\xFE\xFF")
    e = {std::string(kUtf16Be), true};
  else if (bytes.substr(0, 2) == "\xFF\xFE")
    e = {std::string(kUtf16Le), true};
  else {
    e.name = EncodingForLabel(CharsetOfContentType(contentType));
    if (e.name.empty()) e.name = EncodingForDeclaration(DeclaredCharset(bytes));
    if (e.name.empty()) e.name = IsValidUtf8(bytes) ? kUtf8 : kWindows1252;
  }
  const std::string_view body = bytes.substr(e.bom ? Bom(e.name).size() : 0);
  // The page must come back as it was when it is saved unchanged: an encoding that cannot
  // read every byte, or would write them otherwise, gives way to Windows-1252.
  if (!Decode(body, e.name, page.text) || EncodePage(page.text, e) != bytes) {
    e = {std::string(kWindows1252), false};
    page.text = DecodeWindows1252(bytes);
  }
  return page;
}

std::string EncodePage(std::string_view text, const TPageEncoding& encoding) {
  const std::string& name = encoding.name;
  std::string out = encoding.bom ? Bom(name) : std::string();
  if (name == kUtf8) return out.append(text);  // every character fits, the bytes are its own
  const QList<uint> codePoints = ToQString(text).toUcs4();
  if (name == kWindows1252) {
    out.reserve(out.size() + size_t(codePoints.size()));
    for (uint c : codePoints) {
      const int b = Windows1252Byte(char32_t(c));
      if (b >= 0)
        out += char(static_cast<unsigned char>(b));
      else
        out += NumericReference(char32_t(c));
    }
    return out;
  }
  QString holdable;
  if (name == kUtf16Le || name == kUtf16Be) {
    holdable = ToQString(text);
  } else {
    TEncodable encodable(name);
    for (uint c : codePoints) {
      const char32_t codePoint = c;
      if (encodable(codePoint))
        holdable += QString::fromUcs4(&codePoint, 1);
      else
        holdable += QString::fromStdString(NumericReference(char32_t(c)));
    }
  }
  QStringEncoder encoder = Encoder(name);
  return out.append(FromQByteArray(encoder(holdable)));
}

}  // namespace qs
