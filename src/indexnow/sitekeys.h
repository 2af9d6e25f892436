// A domain's IndexNow key as its projects hold it (a project's password is its key), the
// writing of a new key into the projects that have none, and whether engine tables send
// keys at all.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"

namespace qs {

struct TDomainKeys {
  std::string key;   // the first password of the list, in list order
  std::string host;  // the host of the first project with that key (or of the first project)
  std::vector<std::string> keyless;   // listed names of projects without a password
  std::vector<std::string> otherKey;  // listed names of projects with another password
};

// Reads the password and address of each listed project of `domain`.
TDomainKeys ReadDomainKeys(const TAppFolder& folder, std::string_view domain);

// Writes `key` as the password of every project of `domain` without one, and gives their
// listed names. A project that got a password meanwhile keeps it.
std::vector<std::string> WriteKeyIntoKeyless(const TAppFolder& folder, std::string_view domain,
                                             std::string_view key);

// Whether any record of an engine table names a `password` field: the project's password is
// then sent as an IndexNow key. The answer is kept for each file until the file changes.
class TKeyFieldUse {
 public:
  bool SendsKeys(const std::string& tablePath);

 private:
  struct TSeen {
    int64_t size = -1;
    int64_t modified = 0;
    bool sends = false;
  };
  std::map<std::string, TSeen> seen_;
};

}  // namespace qs
