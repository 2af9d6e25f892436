// The all-or-nothing guard of a cabinet extraction (see cabfile.h): what the extraction has
// made so far, undone unless every entry goes in.
#pragma once

#include <string>
#include <vector>

namespace qs {

// Holds the folders an extraction created and the temporary files its entries were unpacked
// to, each with its destination. Commit() renames the temporary files over their
// destinations in the order they were staged, so a later entry of the same name wins. Until
// Commit() has been called, going out of scope removes every temporary file and every created
// folder, the newest first, and so leaves the target as it was; after it, the folders stay
// and only temporary files a failed rename left behind are removed.
class TCabStaging {
 public:
  TCabStaging() = default;
  ~TCabStaging();
  TCabStaging(const TCabStaging&) = delete;
  TCabStaging& operator=(const TCabStaging&) = delete;

  void FolderCreated(std::string folder) { folders_.push_back(std::move(folder)); }
  void Staged(std::string temp, std::string destination) {
    entries_.push_back({std::move(temp), std::move(destination)});
  }

  // Renames every staged entry into place. 0 when all went in; otherwise the errno of the
  // rename that failed, with its destination in `failedDestination` (the entries before it
  // stay in place).
  int Commit(std::string& failedDestination);

 private:
  struct TEntry {
    std::string temp, destination;
  };
  std::vector<std::string> folders_;
  std::vector<TEntry> entries_;
  bool committed_ = false;
};

}  // namespace qs
