#include "platform/cabstaging.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qs {

TCabStaging::~TCabStaging() {
  for (const auto& e : entries_) ::unlink(e.temp.c_str());
  if (committed_) return;
  for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) ::rmdir(it->c_str());
}

int TCabStaging::Commit(std::string& failedDestination) {
  committed_ = true;
  for (const auto& e : entries_) {
    if (std::rename(e.temp.c_str(), e.destination.c_str()) != 0) {
      failedDestination = e.destination;
      return errno;
    }
  }
  entries_.clear();
  return 0;
}

}  // namespace qs
