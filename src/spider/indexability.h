// Whether a fetched page may be indexed by the engines, from its answer and its HTML: the
// robots meta tags and X-Robots-Tag header lines (for every crawler, or named for Googlebot,
// Bingbot or this program), its canonical link, its status and whether it was relocated.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

enum class TIndexBlock {
  None,                // indexable
  Relocated,           // the address relocated; `detail` is where to
  Status,              // a status other than 200; `detail` is the status code
  NoindexHeader,       // an X-Robots-Tag header line says noindex (or none)
  NoindexMeta,         // a robots meta tag says noindex (or none); `detail` is its name
  CanonicalElsewhere,  // <link rel="canonical"> names another address; `detail` is it
};

struct TIndexability {
  TIndexBlock block = TIndexBlock::None;
  std::string detail;
  bool Indexable() const { return block == TIndexBlock::None; }
  bool operator==(const TIndexability&) const = default;
};

struct TPageAnswer {
  std::string_view url;         // the address requested
  int statusCode = 0;           // of the last answer
  std::string_view relocation;  // where the request ended up when it was relocated, else empty
  const std::vector<std::string>* header = nullptr;  // the last answer's header lines
  std::string_view page;
};

// The first reason, in the order of TIndexBlock, that keeps the page out of the index.
TIndexability PageIndexability(const TPageAnswer& answer);

// The value of attribute `name` (lower case) of `tag` ("<meta ...>"), double-, single- or
// unquoted; none when the tag has no such attribute.
std::optional<std::string> TagAttribute(std::string_view tag, std::string_view name);

// True when a robots directive list ("noindex, nofollow") holds noindex or none.
bool DirectivesSayNoindex(std::string_view directives);

}  // namespace qs
