#include "metatags/editortext.h"

#include <QByteArray>
#include <algorithm>

#include "metatags/metahtml.h"

namespace qs {

QString EditorText(std::string_view source) {
  QString text = QString::fromUtf8(source.data(), qsizetype(source.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

std::string SourceText(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return AsLineBreaks(std::string_view(bytes.constData(), size_t(bytes.size())));
}

int EditorCaret(std::string_view source, size_t caret) {
  return int(EditorText(source.substr(0, std::min(caret, source.size()))).size());
}

size_t SourceCaret(const QString& text, int position) {
  return SourceText(text.left(position)).size();
}

}  // namespace qs
