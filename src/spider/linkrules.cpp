#include "spider/linkrules.h"

#include "base/text.h"

namespace qs {

namespace {

bool EndsWithFirst(std::string_view url, std::string_view extension) {
  if (url.size() < extension.size()) return false;
  const size_t end = url.size() - extension.size();
  return url.find(extension) == end;
}

}  // namespace

bool HasAcceptedExtension(std::string_view url, std::string_view filter) {
  if (filter != "All") return EndsWithFirst(url, filter);
  for (std::string_view extension : kAllExtensions)
    if (EndsWithFirst(url, extension)) return true;
  return false;
}

TSpiderLimits SpiderLimits(const TSpiderOptions& options) {
  return {WholeNumber(options.levelsDeep), WholeNumber(options.maxPages)};
}

}  // namespace qs
