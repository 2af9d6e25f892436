#include "doorways/doorwaybuilder.h"

#include <cstdio>

#include "base/htmltext.h"
#include "base/text.h"

namespace qs {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// "\" then the character's code in hexadecimal and a blank, which ends the escape.
void AppendCssEscape(std::string& out, unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "\\%X ", unsigned(c));
  out += text;
}

}  // namespace

std::string PageText(std::string_view value) {
  return ReplaceAll(HtmlAttributeText(value), "$", "&#36;");
}

std::string ScriptString(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '<':
        out += "\\x3C";
        break;
      case '$':
        out += "\\x24";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string CssString(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '"' || c == '\\' || c == '<' || c == '$' || c == '\r' || c == '\n')
      AppendCssEscape(out, static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

TRgb ColourToRgb(uint32_t colour) {
  return {int(colour & 0xFFu), int((colour >> 8) & 0xFFu), int((colour >> 16) & 0xFFu)};
}

uint32_t RgbToColour(TRgb rgb) {
  return (uint32_t(rgb.red) & 0xFFu) | (uint32_t(rgb.green) & 0xFFu) << 8 |
         (uint32_t(rgb.blue) & 0xFFu) << 16;
}

std::string ColourToHtml(uint32_t colour) {
  const TRgb rgb = ColourToRgb(colour);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
  return text;
}

std::string FontSizeToHtml(int32_t points) {
  return std::to_string(static_cast<int64_t>(points) - 10);
}

std::string Link(std::string_view url, std::string_view text) {
  std::string link = "<a href=\"";
  link.append(PageText(url)).append("\">").append(PageText(text)).append("</a>");
  return link;
}

TNavigation Navigation(std::string_view keywords, std::string_view url) {
  TNavigation nav{"", "|"};
  auto add = [&](std::string_view item) {
    const std::string link = Link(url, item);
    nav.vertical.append(link).append("<br>");
    nav.horizontal.append(" ").append(link).append(" |");
  };
  std::string_view rest = keywords;
  for (size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
    add(rest.substr(0, comma));
    rest = TrimBlanks(rest.substr(comma + 1));
  }
  add(TrimBlanks(rest));
  return nav;
}

std::string RedirectScript(std::string_view url) {
  std::string script =
      "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\">function Start(){brwName = "
      "navigator.appName; if (brwName == \"Netscape\" ){window.parent.location=\"";
  const std::string location = ScriptString(url);
  script.append(location).append("\"} else").append("{window.parent.location=\"");
  script.append(location).append("\"}}</SCRIPT>");
  return script;
}

std::string BuildDoorwayPage(std::string_view templateText, const TDoorwaySettings& o,
                             const TDoorwayProject& p, const std::function<void()>& onIncomplete) {
  std::string page(templateText);
  auto put = [&page](std::string_view placeholder, std::string_view value) {
    page = ReplaceAll(page, placeholder, value);
  };
  put("$content", o.content);
  put("$footer", o.footer);
  put("$header", o.header);
  // The block's values are escaped already; "$" in them is protected like any value's.
  put("$metatags", ReplaceAll(p.metaTags, "$", "&#36;"));
  put("$redirect", o.RedirectOn() ? RedirectScript(p.url) : std::string());
  put("$tableborder", std::to_string(o.border));
  put("$cellpadding", std::to_string(o.cellPadding));
  put("$cellspacing", std::to_string(o.cellSpacing));
  put("$pagebg", ColourToHtml(o.pageBgColor));
  if (p.title.empty() && onIncomplete) onIncomplete();
  put("$title", PageText(p.title));
  put("$description", PageText(p.description));
  put("$copyright", PageText(p.copyright));
  put("$keywords", PageText(p.keywords));
  const TNavigation nav = Navigation(p.keywords, p.editorUrl);
  put("$vnav", nav.vertical);
  put("$hnav", nav.horizontal);
  put("$url", Link(p.editorUrl, p.editorUrl));
  put("$background", ColourToHtml(o.tableBgColor));
  put("$bordercolor", ColourToHtml(o.borderColor));
  put("$bodycolor", ColourToHtml(o.bodyColor));
  put("$bodyface", CssString(o.bodyFace));
  put("$bodysize", FontSizeToHtml(o.bodySize));
  put("$tcolor", ColourToHtml(o.titleColor));
  put("$tface", CssString(o.titleFace));
  put("$tsize", FontSizeToHtml(o.titleSize));
  return page;
}

}  // namespace qs
