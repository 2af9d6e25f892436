// What the site import reads from a fetched page: the title, the description and keywords
// meta tags, and the level of the page's address.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// The first occurrence of `needle` in `text` at or after `from`, ASCII letter case ignored;
// `needle` must be written in lower case. npos when there is none.
size_t FindIgnoreCase(std::string_view text, std::string_view needle, size_t from = 0);

// Calls `visit` with every tag of `page` that starts with `opening` (written in lower case,
// found ignoring case: "<a", "<meta"), from its "<" up to and with its first ">". The next
// tag is looked for from that ">" on; a tag without one ends the walk.
void ForEachTag(std::string_view page, std::string_view opening,
                const std::function<void(std::string_view tag)>& visit);

// The value of a quoted attribute of `tag`: the text after the first `prefix` (written in
// lower case with its opening quote, found ignoring case: `content="`) up to the next double
// quote. A tag is cut at its first ">", so a value holding ">" has no closing quote in the
// tag; the value then runs to the end of the tag, without the ">". None without `prefix`.
std::optional<std::string> QuotedAttribute(std::string_view tag, std::string_view prefix);

// The text between the first "<title>" and the first "</title>" (found ignoring case), as it
// stands; empty when the end tag comes first. None unless the page holds both tags.
std::optional<std::string> PageTitle(std::string_view page);

struct TPageMeta {
  std::optional<std::string> description, keywords;
};

// The description and keywords of the page's meta tags; a later tag of a name replaces the
// value of an earlier one.
TPageMeta PageMetaTags(std::string_view page);

// The number of "/" in `url` after its "://" (from the 8th character on when it has none), or
// 1 when there is none.
int UrlLevel(std::string_view url);

}  // namespace qs
