// The IndexNow key actions of a domain's key, for the windows and the command line alike:
// Generate (a new key for every project without one), Save key file, and Check (whether the
// site serves the key file), each with the line that tells what it did.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"
#include "base/event.h"
#include "base/langtable.h"
#include "indexnow/indexnowcheck.h"
#include "net/connectionsettings.h"

namespace qs {

// What an action tells: a line, and whether it tells of a problem.
struct TKeyStatus {
  std::string text;
  bool problem = false;
  bool operator==(const TKeyStatus&) const = default;
};

struct TKeyGeneration {
  std::string refusal;               // why nothing was asked or written: every project has a key
  std::string key;                   // the key written; empty when none was
  std::vector<std::string> written;  // the listed names of the projects that took it
};

class TKeyActions {
 public:
  TKeyActions(const TAppFolder& folder, const TLanguageTable& language);
  TKeyActions(const TKeyActions&) = delete;
  TKeyActions& operator=(const TKeyActions&) = delete;

  // Generate: writes a new key into every project of `domain` without a password, once
  // `agree` (given their listed names; none: yes) says yes. Throws what the store throws.
  TKeyGeneration Generate(std::string_view domain,
                          const std::function<bool(const std::vector<std::string>&)>& agree = {});

  // Save key file: a key the engines would refuse is told as a problem and nothing is
  // written. Otherwise `pickPath` is given the file's name (<key>.txt) and gives where to
  // write it (empty: nowhere, and nothing is told); the file is written and the line says
  // where. Throws IoError.
  TKeyStatus Save(const std::string& key,
                  const std::function<std::string(const std::string& fileName)>& pickPath);
  // A target the user named: a folder takes the file under its own name.
  static std::string PathIn(const std::string& target, const std::string& fileName);

  // Check, first step: a key the engines would refuse, or a site without a host, is told as a
  // problem; otherwise the proxy settings are read (IoError) and the line tells which address
  // will be asked. StartCheck() then asks it, and OnChecked follows once, from the event loop
  // or from StartCheck() itself.
  TKeyStatus PrepareCheck(const std::string& key, const std::string& host);
  TKeyStatus PrepareSiteCheck(const std::string& key, const std::string& siteUrl) {
    return PrepareCheck(key, SiteHostOf(siteUrl));
  }
  void StartCheck();
  bool Checking() const { return checker_.Running(); }

  // The check's result and the line that tells it (a problem unless the file was found).
  TEvent<const TKeyFileCheck&, const TKeyStatus&> OnChecked;

 private:
  const TAppFolder& folder_;
  const TLanguageTable& language_;
  std::string host_, key_;
  TProxyValues proxy_;
  bool prepared_ = false;
  TIndexNowCheck checker_;
};

}  // namespace qs
