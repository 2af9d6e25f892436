// The scheduler log: the read-only list of texts the scheduler reports, one a line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/event.h"

namespace qs {

class TSchedulerLog {
 public:
  void Add(std::string line);
  void Clear();
  const std::vector<std::string>& Lines() const { return lines_; }

  TEvent<const std::string&> OnLogLine;  // a line was added
  TEvent<> OnLogCleared;

 private:
  std::vector<std::string> lines_;
};

}  // namespace qs
