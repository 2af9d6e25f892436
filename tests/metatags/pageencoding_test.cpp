// A page's encoding as a browser decides it, and the page written back in it: every page
// read and written unchanged gives back its bytes; a character its encoding cannot hold
// becomes a numeric character reference.
#include "metatags/pageencoding.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <string>

namespace qs {
namespace {

// The UTF-16 bytes of a text, little- or big-endian, with a byte-order mark.
std::string Utf16(std::u16string_view text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t c : text) {
    const char low = char(c & 0xFF), high = char(c >> 8);
    out += little ? low : high;
    out += little ? high : low;
  }
  return out;
}

TEST(PageEncoding, EachPageIsReadAsABrowserReadsItAndWrittenBackByteForByte) {
  const std::string far(1100, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    std::string contentType;
    std::string encoding;
    bool bom;
    std::string text;  // UTF-8
  } cases[] = {
      {"Latin-1 without a declaration",
       "<p>Caf\xE9 \xA3"
       "10</p>\r\n",
       "", "windows-1252", false,
       "<p>Caf\xC3\xA9 \xC2\xA3"
       "10</p>\r\n"},
      {"Latin-1 declared by meta charset",
       "<meta charset=\"ISO-8859-1\">\r\n<p>Caf\xE9 \xA3"
       "10\xA0!</p>",
       "", "windows-1252", false,
       "<meta charset=\"ISO-8859-1\">\r\n<p>Caf\xC3\xA9 \xC2\xA3"
       "10\xC2\xA0!</p>"},
      {"Windows-1252 curly quotes by http-equiv",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
       "\x93Quoted\x94 \x80",
       "", "windows-1252", false,
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
       "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC"},
      {"bytes Windows-1252 leaves unassigned",
       "a\x81\x8D\x8F\x90\x9D"
       "b",
       "", "windows-1252", false,
       "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"
       "b"},
      {"UTF-8 without a mark", "<p>Caf\xC3\xA9 \xE2\x82\xAC</p>", "", "UTF-8", false,
       "<p>Caf\xC3\xA9 \xE2\x82\xAC</p>"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF<p>Caf\xC3\xA9</p>", "", "UTF-8", true,
       "<p>Caf\xC3\xA9</p>"},
      {"UTF-16LE with a mark", Utf16(u"<p>Caf\u00E9 \u20AC</p>\r\n", true), "", "UTF-16LE", true,
       "<p>Caf\xC3\xA9 \xE2\x82\xAC</p>\r\n"},
      {"UTF-16BE with a mark", Utf16(u"<p>\u00A310</p>", false), "", "UTF-16BE", true,
       "<p>\xC2\xA3"
       "10</p>"},
      {"declared Latin-1 holding UTF-8: the declaration wins",
       "<meta charset=iso-8859-1><p>Caf\xC3\xA9</p>", "", "windows-1252", false,
       "<meta charset=iso-8859-1><p>Caf\xC3\x83\xC2\xA9</p>"},
      {"declared Windows-1252 behind a UTF-8 mark: the mark wins",
       "\xEF\xBB\xBF<meta charset=windows-1252>Caf\xC3\xA9", "", "UTF-8", true,
       "<meta charset=windows-1252>Caf\xC3\xA9"},
      {"declared UTF-8 holding Latin-1: read as Windows-1252 so no byte is lost",
       "<meta charset=utf-8><p>Caf\xE9</p>", "", "windows-1252", false,
       "<meta charset=utf-8><p>Caf\xC3\xA9</p>"},
      {"the server's charset before the page's", "<meta charset=utf-8>Caf\xC3\xA9",
       "text/html; charset=\"ISO-8859-1\"", "windows-1252", false,
       "<meta charset=utf-8>Caf\xC3\x83\xC2\xA9"},
      {"the mark before the server's charset",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9",
       "text/html; charset=iso-8859-1", "UTF-8", true, "Caf\xC3\xA9"},
      {"a meta naming UTF-16 is UTF-8", "<meta charset=utf-16>Caf\xC3\xA9", "", "UTF-8", false,
       "<meta charset=utf-16>Caf\xC3\xA9"},
      {"a declaration past the first 1,024 bytes is not read",
       far + "<meta charset=iso-8859-1>Caf\xC3\xA9", "", "UTF-8", false,
       far + "<meta charset=iso-8859-1>Caf\xC3\xA9"},
      {"a declaration inside a comment is not read",
       "<!-- <meta charset=iso-8859-1> -->Caf\xC3\xA9", "", "UTF-8", false,
       "<!-- <meta charset=iso-8859-1> -->Caf\xC3\xA9"},
      {"an unknown label is passed over", "<meta charset=no-such-set>Caf\xE9", "", "windows-1252",
       false, "<meta charset=no-such-set>Caf\xC3\xA9"},
      {"UTF-16 mark on an odd number of bytes: held as Windows-1252",
       std::string("\xFF\xFE<\x00p", 5), "", "windows-1252", false,
       std::string("\xC3\xBF\xC3\xBE<\x00p", 7)},
      {"empty", "", "", "UTF-8", false, ""},
  };
  for (const auto& c : cases) {
    const TDecodedPage page = DecodePage(c.bytes, c.contentType);
    EXPECT_EQ(page.encoding.name, c.encoding) << c.name;
    EXPECT_EQ(page.encoding.bom, c.bom) << c.name;
    EXPECT_EQ(page.text, c.text) << c.name;
    EXPECT_EQ(EncodePage(page.text, page.encoding), c.bytes) << c.name;
  }
}

TEST(PageEncoding, TheDeclarationIsFoundInMetaElementsOnly) {
  struct Case {
    const char *bytes, *charset;
  } cases[] = {
      {"<meta charset=\"ISO-8859-1\">", "ISO-8859-1"},
      {"<META HTTP-EQUIV=content-type CONTENT='text/html;charset=windows-1252'>", "windows-1252"},
      {"<meta content=\"text/html; charset = koi8-r\" http-equiv=\"Content-Type\">", "koi8-r"},
      {"<meta charset=utf-8/>", "utf-8/"},
      {"<meta name=\"x\" content=\"charset=latin1\">", ""},
      {"<meta http-equiv=\"refresh\" content=\"0; charset=latin1\">", ""},
      {"<a title=\"<meta charset=latin1>\">x</a>", ""},
      {"<metadata charset=latin1>", ""},
      {"<p><meta name=a><meta charset=latin1>", "latin1"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeclaredCharset(c.bytes), c.charset) << c.bytes;

  EXPECT_EQ(CharsetOfContentType("text/html; charset=UTF-8"), "UTF-8");
  EXPECT_EQ(CharsetOfContentType("text/html;charset=\"iso-8859-1\""), "iso-8859-1");
  EXPECT_EQ(CharsetOfContentType("text/html"), "");
  EXPECT_EQ(EncodingForLabel(" Latin1 "), "windows-1252");
  EXPECT_EQ(EncodingForLabel("UTF8"), "UTF-8");
  EXPECT_EQ(EncodingForLabel("utf-16"), "UTF-16LE");
  EXPECT_EQ(EncodingForLabel("no-such-set"), "");
}

TEST(PageEncoding, ACharacterTheEncodingCannotHoldIsANumericReference) {
  struct Case {
    const char* encoding;
    bool bom;
    std::string text, bytes;
  } cases[] = {
      {"windows-1252", false, "\xE2\x82\xAC \xC5\x82 \xF0\x9F\x98\x80 \xC3\xA9",
       "\x80 &#322; &#128512; \xE9"},
      // A control character of the 0x80 block is no character of the code page.
      {"windows-1252", false, "\xC2\x93", "&#147;"},
      {"UTF-8", true, "\xC5\x82\xF0\x9F\x98\x80", "\xEF\xBB\xBF\xC5\x82\xF0\x9F\x98\x80"},
      {"UTF-16LE", true, "a\xF0\x9F\x98\x80",
       std::string("\xFF\xFE"
                   "a\0\x3D\xD8\x00\xDE",
                   8)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodePage(c.text, {c.encoding, c.bom}), c.bytes) << c.encoding << " " << c.text;
}

TEST(PageEncoding, AnEncodingOfThePlatformsConvertersIsReadAndWritten) {
  if (!QStringDecoder("iso-8859-2").isValid())
    GTEST_SKIP() << "this Qt has no converter for ISO-8859-2 (built without ICU)";
  const std::string bytes = "<meta charset=ISO-8859-2>\xB3\xF3\x64\xBC";  // łódź
  const TDecodedPage page = DecodePage(bytes);
  EXPECT_EQ(page.encoding.name, "iso-8859-2");
  EXPECT_EQ(page.text,
            "<meta charset=ISO-8859-2>\xC5\x82\xC3\xB3"
            "d\xC5\xBA");
  EXPECT_EQ(EncodePage(page.text, page.encoding), bytes);
  // é is in ISO-8859-2, the euro sign is not.
  EXPECT_EQ(EncodePage("\xC3\xA9\xE2\x82\xAC", page.encoding), "\xE9&#8364;");
}

}  // namespace
}  // namespace qs
