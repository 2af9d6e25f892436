// One ranking engine's record: its section of \data\ranking.czc, named exactly as its line
// in [List]. A missing section or key gives the defaults.
#pragma once

#include <string>
#include <string_view>

#include "base/appfolder.h"

namespace qs {

struct TRankEngine {
  std::string url;                     // query template with $keyword and $page
  std::string page;                    // page expression over $curpage
  std::string remove;                  // clean-up items, each followed by a comma
  std::string replace;                 // what every clean-up item becomes
  std::string search = "searcherror";  // the text in front of each result's address
  // Seconds between two requests to the engine (a random part of up to half of it is added);
  // 3 when absent or no number, at most kMaxRankDelay.
  double delay = 3;
};

inline constexpr double kMaxRankDelay = 60;

// Opens and closes the ranking file. Throws IoError when the file cannot be read.
TRankEngine ReadRankEngine(const TAppFolder& folder, std::string_view name);

// The text without the spaces and tabs around it (a value of the engine's section, a header
// line's name or value).
std::string TrimBlanks(std::string_view text);

}  // namespace qs
