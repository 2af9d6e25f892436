// The status line of a fetched page, composed by the import mode from the answer's reason
// phrase, and the import modes themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/langtable.h"
#include "spider/indexability.h"
#include "spider/robotsrules.h"

namespace qs {

enum class TImportMode { AddSpidered, JustSpider, UpdateProject };

// "addspidered", "justspider" and "updateproject"; none for any other text.
std::optional<TImportMode> ParseImportMode(std::string_view mode);
std::string_view ImportModeName(TImportMode mode);

// The texts the import monitor shows, looked up once when an import starts.
struct TImportTexts {
  explicit TImportTexts(const TLanguageTable& language);
  std::string status;              // 143 "Status:"
  std::string connecting;          // 168 "Connecting..."
  std::string statusConnecting;    // 380 "Status: <b>Connecting...</b>"
  std::string complete;            // 400 "Complete"
  std::string waiting;             // 401 "Status: Waiting"
  std::string level;               // 402 "Level:"
  std::string stopped;             // 403 "Import Stopped"
  std::string finished;            // 404 "Import Finished"
  std::string updateIt;            // 405 "Update it?"
  std::string exists;              // 406 "Project already exists"
  std::string added;               // 407 "Succesfully added new project"
  std::string failed;              // 408 "Failed to add project"
  std::string addIt;               // 409 "Add to projects?"
  std::string extracting;          // 410 "Extracting Urls"
  std::string checking;            // 411 "Checking Duplicates"
  std::string projectAdded;        // 412 "Status: <b>Project Added</b>"
  std::string projectUpdated;      // 413 "Status: <b>Project Updated</b>"
  std::string title;               // [lables] label3 "Title:"
  std::string description;         // label4 "Description:"
  std::string keywords;            // label19 "Keywords:"
  std::string robotsBlocked;       // "Blocked by robots.txt"
  std::string robotsReading;       // "Reading robots.txt:"
  std::string robotsAnswered;      // "robots.txt answered"
  std::string robotsAllowAll;      // "every page of this host may be fetched"
  std::string robotsDisallowAll;   // "no page of this host is fetched in this import"
  std::string robotsUnreachable;   // "robots.txt could not be read"
  std::string robotsRules;         // "robots.txt read; rules for this program:"
  std::string robotsCut;           // "robots.txt is longer than 500 KiB; ..."
  std::string robotsDelay;         // "Crawl-delay between requests to this host (seconds):"
  std::string robotsIgnored;       // "robots.txt is not read (Ignore robots.txt)"
  std::string notIndexable;        // "Not indexable:"
  std::string indexRelocated;      // "relocated to"
  std::string indexStatus;         // "status"
  std::string indexNoindexHeader;  // "noindex in the X-Robots-Tag header"
  std::string indexNoindexMeta;    // "noindex in the robots meta tag"
  std::string indexCanonical;      // "its canonical address is"
  std::string notAdded;            // "not added to the projects"
};

struct TPageStatus {
  std::string text;
  bool createsProject = false;  // "addspidered", a good answer, a page not yet a project
};

// The status line of the page at `url` whose answer had the reason phrase `reason` ("OK"
// alone is success); `isProject` tells whether the page's listed name is in the project
// list. `whyNotIndexable`, when not empty, says why the page may not be indexed: such a page
// is never added nor offered for adding; the line says why, and an update is still offered.
TPageStatus PageStatus(TImportMode mode, std::string_view reason, std::string_view url,
                       bool isProject, const TImportTexts& texts,
                       std::string_view whyNotIndexable = {});

// Why a page is not indexable, in words ("status 404", "relocated to URL"); empty for an
// indexable page.
std::string WhyNotIndexable(const TIndexability& indexability, const TImportTexts& texts);

// Why robots.txt keeps us from fetching a page: "Blocked by robots.txt (Disallow: RULE)", or
// with the reason the whole host is disallowed.
std::string RobotsBlockedText(const TRobotsVerdict& verdict, const TImportTexts& texts);

// Whether a status line offers to add its page to the projects ("Add to projects?").
bool OffersAdd(std::string_view status);

// The status line of a page whose request could not be started.
std::string StartFailedStatus(std::string_view reason, const TImportTexts& texts);

}  // namespace qs
