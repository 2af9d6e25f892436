// Texts put into HTML the program writes: a value escaped for where it stands, so that typed
// text can neither end an attribute nor make markup of its own.
#pragma once

#include <string>
#include <string_view>

namespace qs {

namespace html_detail {
inline std::string Escaped(std::string_view value, bool quotes) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '"' && quotes)
      out += "&quot;";
    else
      out += c;
  }
  return out;
}
}  // namespace html_detail

// A value for an HTML attribute in double quotes: "&", "\"" and "<" become entities.
inline std::string HtmlAttributeText(std::string_view value) {
  return html_detail::Escaped(value, true);
}

// A value for HTML element text: "&" and "<" become entities.
inline std::string HtmlElementText(std::string_view value) {
  return html_detail::Escaped(value, false);
}

}  // namespace qs
