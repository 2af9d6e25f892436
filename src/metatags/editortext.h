// The HTML source as the source editor holds it, and back. The editor knows one line break,
// LF, and counts its caret in UTF-16 units; the source is UTF-8 with CR LF line breaks and
// its caret is a byte offset.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace qs {

// The source's line breaks (CR LF, CR or LF) as the editor's single LF.
QString EditorText(std::string_view source);
// The editor's text as the source holds it: UTF-8 with CR LF line breaks.
std::string SourceText(const QString& text);

// The editor position of a byte caret in the source; a caret beyond the end is the end.
int EditorCaret(std::string_view source, size_t caret);
// The source's byte caret of a position in the editor's text.
size_t SourceCaret(const QString& text, int position);

}  // namespace qs
