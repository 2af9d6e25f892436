#include "indexnow/answerheader.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <charconv>

#include "base/clock.h"
#include "base/text.h"

namespace qs {

std::optional<std::string> AnswerHeaderValue(const std::vector<std::string>& lines,
                                             std::string_view name) {
  for (const std::string& line : lines) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < colon && same; ++i) same = AsciiLower(line[i]) == AsciiLower(name[i]);
    if (!same) continue;
    std::string_view value = std::string_view(line).substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return std::string(value);
  }
  return std::nullopt;
}

std::optional<int64_t> RetryAfterSeconds(std::string_view value) {
  int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (!value.empty() && ec == std::errc() && end == value.data() + value.size())
    return seconds < 0 ? std::nullopt : std::optional<int64_t>(seconds);
  // An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
  const QString text = QString::fromUtf8(value.data(), qsizetype(value.size()));
  const QDateTime read = QLocale::c().toDateTime(text, "ddd, dd MMM yyyy HH:mm:ss 'GMT'");
  if (!read.isValid()) return std::nullopt;
  const QDateTime when(read.date(), read.time(), Qt::UTC);
  return std::max<int64_t>(0, clock::Now().toUTC().secsTo(when));
}

}  // namespace qs
