// A doorway page from a template: the placeholders replaced, in a fixed order, by the
// project's values, the three content blocks, the navigation, the redirect script and the
// table, colour and font options.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "doorways/doorwaysettings.h"

namespace qs {

// The project values a page is built from; all empty without a current project. They are
// held as typed; the builder escapes each for where it puts it.
struct TDoorwayProject {
  std::string url;        // the project's stored url
  std::string editorUrl;  // the URL shown in the project editor: the links' target
  std::string title, description, copyright, keywords;  // MetaTags values
  std::string metaTags;  // the meta tag block (its values escaped), CR LF after each tag line
};

// A value as the page carries it. A template may put a placeholder in element text or in a
// quoted attribute, so "&", "\"" and "<" become entities (right in both places); "$" becomes
// "&#36;", so that a value holding "$title" is never taken for a later placeholder.
std::string PageText(std::string_view value);
// A value inside a double-quoted JavaScript string of a script element: backslash, quote,
// "<" (which could end the element), "$" and line breaks as escapes.
std::string ScriptString(std::string_view value);
// A value inside a double-quoted CSS string of a style element (the templates' font faces):
// quote, backslash, "<", "$" and line breaks as hexadecimal escapes.
std::string CssString(std::string_view value);

// A stored colour's parts, each 0 to 255.
struct TRgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const TRgb&) const = default;
};
// The parts of a 0x00BBGGRR colour (the top byte is not part of it), and the colour of parts.
TRgb ColourToRgb(uint32_t colour);
uint32_t RgbToColour(TRgb rgb);
// "#RRGGBB" of a 0x00BBGGRR colour.
std::string ColourToHtml(uint32_t colour);
// The HTML font size of a size in points: points - 10.
std::string FontSizeToHtml(int32_t points);
// <a href="url">text</a>, both as PageText.
std::string Link(std::string_view url, std::string_view text);

struct TNavigation {
  std::string vertical, horizontal;
};
// One link to `url` per comma-separated keyword: "<br>" after each in the vertical one,
// " |" after each in the horizontal one, which starts with "|".
TNavigation Navigation(std::string_view keywords, std::string_view url);

// The one-line script that defines Start() sending the window to `url` (as a ScriptString).
std::string RedirectScript(std::string_view url);

// Replaces the placeholders of `templateText` in order. The content blocks are the user's own
// HTML and go in as they are, so the placeholders in them are replaced by the later steps;
// project values and options go in escaped. `onIncomplete` is told (once) when the project
// has no title; the page is built all the same.
std::string BuildDoorwayPage(std::string_view templateText, const TDoorwaySettings& options,
                             const TDoorwayProject& project,
                             const std::function<void()>& onIncomplete);

}  // namespace qs
