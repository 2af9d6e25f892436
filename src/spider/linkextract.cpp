#include "spider/linkextract.h"

#include "spider/pagescan.h"

namespace qs {

std::vector<std::string> ExtractLinks(std::string_view page) {
  std::vector<std::string> links;
  ForEachTag(page, "<a", [&links](std::string_view tag) {
    // As with meta contents, a value without its closing quote in the tag runs to the end
    // of the tag, without the ">".
    if (auto href = QuotedAttribute(tag, "href=\"")) links.push_back(std::move(*href));
  });
  return links;
}

}  // namespace qs
