// The HTML source in the source editor and back: its line breaks, and the caret between the
// source's bytes and the editor's UTF-16 positions.
#include "metatags/editortext.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(EditorText, EveryLineBreakIsOneLfInTheEditorAndCrLfInTheSource) {
  const struct {
    const char *source, *editor, *back;
  } cases[] = {
      {"", "", ""},
      {"<p>one</p>", "<p>one</p>", "<p>one</p>"},
      {"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
      {"a\rb", "a\nb", "a\r\nb"},
      {"a\nb", "a\nb", "a\r\nb"},
      {"a\r\r\nb\n\r", "a\n\nb\n\n", "a\r\n\r\nb\r\n\r\n"},
      {"caf\xC3\xA9\r\n\xF0\x9F\x98\x80", "caf\xC3\xA9\n\xF0\x9F\x98\x80",
       "caf\xC3\xA9\r\n\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const QString editor = EditorText(c.source);
    EXPECT_EQ(editor.toStdString(), c.editor);
    EXPECT_EQ(SourceText(editor), c.back);
  }
}

TEST(EditorText, TheCaretCountsBytesInTheSourceAndUtf16UnitsInTheEditor) {
  // "é" is two bytes and one unit, the emoji four bytes and two units, CR LF two bytes and
  // one unit.
  const std::string source = "\xC3\xA9\r\n\xF0\x9F\x98\x80x";
  const struct {
    size_t caret;
    int position;
  } cases[] = {{0, 0}, {2, 1}, {4, 2}, {8, 4}, {9, 5}};
  const QString editor = EditorText(source);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caret);
    EXPECT_EQ(EditorCaret(source, c.caret), c.position);
    EXPECT_EQ(SourceCaret(editor, c.position), c.caret);
  }
  EXPECT_EQ(EditorCaret(source, 1000), editor.size());  // beyond the end: the end
  EXPECT_EQ(SourceCaret(editor, 1000), source.size());
}

}  // namespace
}  // namespace qs
