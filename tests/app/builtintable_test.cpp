// The built-in English language table: the texts that the rest of the program composes, cuts or
// compares word for word, and the order and uniqueness of the table's keys.
#include "base/langtable.h"
#include "base/text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qs {
namespace {

struct KeyText {
  std::string_view key;
  std::string_view text;
};

// Only texts the program works with beyond showing them: texts it compares, searches, cuts or
// completes, where another wording would change what the program does, not only what it says.
constexpr KeyText kFixedTexts[] = {
    // the tab widths are set only for a table whose lang equals "english" or "spanish"
    {"lang", "english"},

    // compared with the meta tag catalogue's tag names to pick length rules and Copy from project
    {"164", "Title"},
    {"165", "Description"},
    {"166", "Keywords"},
    {"419", "Title"},
    {"420", "Description"},
    {"421", "Keywords"},

    // the import cuts these captions off its page lines and compares a status line with 401
    {"label3", "Title:"},
    {"label4", "Description:"},
    {"label19", "Keywords:"},
    {"401", "Status: Waiting"},

    // parts of a run entry's kinds line, which is searched for each record's engine type
    {"187", "Engines"},
    {"266", "FFA's"},
    {"267", "Networks"},
    {"261", "Custom Database"},
    {"422", "Custom Database Only"},

    // cells of a submission history line, which is split at commas
    {"123", "Completed"},
    {"125", "No"},
    {"127", "Yes"},

    // joined into a "caption|patterns|..." file filter that is split at "|"
    {"122", "All Files"},

    // the code appends to these: ":", the error code "# 01-...", the depth and its "</b>"
    {"56", "OK"},
    {"144", "There was an error downloading the update Code"},
    {"385", "Searching Top: <b>"},

    // HTML status lines whose tags the command line strips, so the markup must stay whole
    {"106", "Status: <b>Submission Complete...</b>"},
    {"129", "Status: <b>Submission Paused...</b>"},
    {"131", "Status: <b>Submission Stopped</b>"},
    {"136", "Status: <b>Under Promotion...</b>"},
    {"137", "Status: <b>Under Promotion (Scheduled)...</b>"},
    {"146", "Status: <b>Update Completed</b>"},
    {"147", "Status: <b>Connecting...</b>"},
    {"154", "Software Updates: <b>Current</b>"},
    {"155", "Software Updates: <b>Update available</b>"},
    {"156", "Databases: <b>Current</b>"},
    {"157", "Databases: <b>Update available</b>"},
    {"159", "<b>Checking for updates</b>"},
    {"160", "Status: <b>Connecting...</b>"},
    {"380", "Status: <b>Connecting...</b>"},
    {"381", "Status: <b>Waiting</b>"},
    {"384", "Status: <b>Finished</b>"},
    {"387", "Status: <b>Downloading...</b>"},
    {"412", "Status: <b>Project Added</b>"},
    {"413", "Status: <b>Project Updated</b>"},
};

// Keys as comma-separated items, each a single number or a range "from-to", every key
// given the prefix: Expand("label", "1-3, 7") is label1, label2, label3, label7.
std::vector<std::string> Expand(std::string_view prefix, std::string_view list) {
  std::vector<std::string> keys;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    const size_t dash = item.find('-');
    const std::string_view first = item.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : item.substr(dash + 1);
    int from = 0;
    int to = -1;
    std::from_chars(first.data(), first.data() + first.size(), from);
    std::from_chars(last.data(), last.data() + last.size(), to);
    for (int n = from; n <= to; ++n) keys.push_back(std::string(prefix) + std::to_string(n));
  }
  return keys;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& keys) {
  to.insert(to.end(), keys.begin(), keys.end());
}

const std::vector<std::string> kErrorKeys = {
    "nofname",          "nolname",     "noemail",         "noaltemail",     "nourl",
    "notitle",          "nocategory",  "duplicatedomain", "nodomainselect", "noprojectselect",
    "duplicateproject", "wrongdomain", "oneapp",          "skippro",        "nodbedit",
    "nointernet",       "norank"};
const std::vector<std::string> kQuestionKeys = {"deletedomain", "deletedomainall", "deleteallpro"};

// The keys of the built-in table in table order.
std::vector<std::string> ExpectedKeys() {
  std::vector<std::string> keys = {"lang",          "submitnetworks", "submitffa",
                                   "submitengines", "submitcustom",   "submitmain",
                                   "inccustom",     "genreport",      "emailreport"};
  Append(keys, Expand("label", "1-15, 19, 21, 23, 27-29, 31-35, 39, 69, 70"));
  Append(keys, Expand("",
                      "17-37, 39, 41-67, 70-72, 74, 77-81, 86-87, 94-139, 141-151, 154-157, "
                      "159-170, 174-176"));
  Append(keys, kErrorKeys);
  Append(keys, kQuestionKeys);
  Append(keys, Expand("",
                      "178, 182-184, 187-193, 195-201, 204-223, 225-254, 256-264, 266-275, "
                      "277-302, 304, 306-307, 309-316, 323-333, 335, 338-413, 417-437"));
  // The record navigator's buttons and the engine search of the Database page; the project
  // editor's password toggle; Go of the MetaTags page's URL bar.
  Append(keys,
         std::vector<std::string>{"navfirst", "navprior", "navnext", "navlast", "navinsert",
                                  "navdelete", "navedit", "navpost", "navcancel", "navrefresh",
                                  "dbfind", "showpassword", "sharedprojectfile", "helpdomainslist",
                                  "helpprojectslist", "optlanguage", "pggo"});
  // The IndexNow key actions, their results, and the hints on IndexNow answers.
  Append(keys, std::vector<std::string>{
                   "indexnowkey", "indexnowgenerate", "indexnowsavefile", "indexnowcheck",
                   "indexnowgenerateask", "indexnowallkeyed", "indexnownokey", "indexnowkeylength",
                   "indexnowkeychars", "indexnowfound", "indexnowmissing", "indexnowdifferent",
                   "indexnowunreachable", "indexnowchecking", "indexnowsaved", "indexnownosite",
                   "indexnowhint403", "indexnowhint422", "indexnowhint429"});
  // The update tree's line about an installed program's software.
  Append(keys, std::vector<std::string>{"softpackage"});
  // The ranking check that could not check, and why; the engines a stopped run did not reach.
  Append(keys, std::vector<std::string>{"rankcouldnot", "ranknotchecked", "rankstopped",
                                        "rankblocked", "ranknoanswer"});
  // The pause between two requests to one ranking engine, and an engine that asks for less.
  Append(keys, std::vector<std::string>{"rankratelimited", "rankwait"});
  // A field too long for its stored line, and a project URL that cannot be submitted.
  Append(keys, std::vector<std::string>{"fieldtoolong", "fieldcut", "fieldmax", "urlempty",
                                        "urlscheme", "urlnohost", "urlnotqueued"});
  // The Options window's refusals of a proxy port and a trusted certificates file; the update
  // tree's line for a server that cannot be reached and its status line after a failure.
  Append(keys, std::vector<std::string>{"badproxyport", "cafilemissing", "cafileunreadable",
                                        "cafilenocert", "updateunreachable", "updatefailed"});
  // The MetaTag Editor's question before a load replaces unsaved changes, and its message
  // when a page could not be loaded.
  Append(keys, std::vector<std::string>{"metareplaceask", "metaloadfailed", "metaloadkept"});
  // Keyed ranking engines and their keys in Options; the history chart's axes, its text for
  // checks without a hit, and Export CSV.
  Append(keys, std::vector<std::string>{"rankneedskey", "rankkeys", "rankkeystip", "rankkeysnone",
                                        "rankaxisposition", "rankaxisdate", "ranknotin",
                                        "ranknotinany", "rankexportcsv"});
  // A site named by an IPv6 address, and the domains that name one host.
  Append(keys, std::vector<std::string>{"ipv6domain", "samehostdomains"});
  // The names a list held without their files, taken out at start-up.
  Append(keys, std::vector<std::string>{"droppedentries"});
  // A domain's projects as CSV and back; the application folder backed up and restored.
  Append(keys, std::vector<std::string>{"domainexport", "domainimportcsv", "backupmenu",
                                        "restoremenu", "exportdone", "importcsvdone", "backupdone",
                                        "restoreask", "restoredone"});
  // The notices outside the window and their switch in Options.
  Append(keys, std::vector<std::string>{"notifyrunended", "notifynotstarted", "notifyindexnow",
                                        "notifyupdate", "notifyoption"});
  // IndexNow sending: the hint for 400, the settings' refusals, the ledger, the key and the
  // hosts of a domain.
  Append(keys, std::vector<std::string>{
                   "indexnowhint400", "indexnowbadendpoint", "indexnownoendpoint",
                   "indexnowbadcooldown", "indexnowbadkeylocation", "indexnowledgerdamaged",
                   "indexnowotherkeys", "indexnowotherhost", "indexnownotofdomain"});
  // The Submit page's IndexNow panel: its title, buttons and the ledger's columns.
  Append(keys, std::vector<std::string>{
                   "indexnowpanel", "indexnowcheckchanges", "indexnowstop", "indexnowsendchecked",
                   "indexnowcolurl", "indexnowcolstate", "indexnowcolchanged", "indexnowcolsent",
                   "indexnowcolendpoint", "indexnowcolanswer", "indexnowcolattempts"});
  // The project editor's last IndexNow answer for the project's address.
  Append(keys, std::vector<std::string>{"indexnowlastanswer"});
  // The site import's robots.txt lines, its option to ignore the file, and why a page is not
  // indexable.
  Append(keys, std::vector<std::string>{"robotsblocked", "robotsreading", "robotsanswered",
                                        "robotsallowall", "robotsdisallowall", "robotsunreachable",
                                        "robotsrules", "robotscut", "robotsdelay", "robotsignored",
                                        "ignorerobots", "notindexable", "indexrelocated",
                                        "indexstatus", "indexnoindexheader", "indexnoindexmeta",
                                        "indexcanonical", "notadded"});
  // A font size's name for screen readers, the help pages' folder of the table's language,
  // the headings of the engine kinds and of the grid's unedited columns, and the scheduler's
  // word on where the window went on a desktop without a tray.
  Append(keys,
         std::vector<std::string>{"fontsize", "helpfolder", "enginescol", "ffacol", "networkscol",
                                  "idcol", "db_typecol", "trialcol", "schedhidden"});
  // The import's sitemap reading and its log lines, and writing a domain's sitemap.
  Append(keys, std::vector<std::string>{"smrobots", "smreading", "smfailed", "smtoolarge",
                                        "smcorrupt", "smdoctype", "smbadxml", "smnotsitemap",
                                        "smtoomany", "smlongloc", "smforeign", "smforeignsitemap",
                                        "smrepeated", "smnested", "smfound", "smfromsitemap",
                                        "smwritemenu", "smwritten", "smleftout"});
  // The doorway preview's word on the redirect it does not follow, and the Domains menu's
  // switch for sending a domain's changes to IndexNow with its scheduled runs.
  Append(keys, std::vector<std::string>{"previewnoredirect", "indexnowschedmenu"});
  // The database update notice's text: where the update is installed.
  Append(keys, std::vector<std::string>{"notifyupdatehow"});
  // The language of Qt's own translation that goes with the table.
  Append(keys, std::vector<std::string>{"qtlanguage"});
  // The Submit menu's entry for the IndexNow panel.
  Append(keys, std::vector<std::string>{"indexnowmenu"});
  return keys;
}

std::string AsciiLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The keys of the table's lines, in order; lines without "=" define no key.
std::vector<std::string> KeysOf(const TLanguageTable& table) {
  std::vector<std::string> keys;
  for (const std::string& line : table.Lines()) {
    if (line.find('=') != std::string::npos) keys.push_back(TLanguageTable::KeyOf(line));
  }
  return keys;
}

TEST(BuiltinTable, ExpandListsNumbersAndRangesInOrder) {
  EXPECT_EQ(Expand("label", "1-3, 7"),
            (std::vector<std::string>{"label1", "label2", "label3", "label7"}));
  EXPECT_EQ(Expand("", "9,10-11"), (std::vector<std::string>{"9", "10", "11"}));
  EXPECT_EQ(ExpectedKeys().size(), 585u);
}

TEST(BuiltinTable, FixedTextsAreExact) {
  TLanguageTable t;
  t.LoadBuiltin();
  for (const auto& [key, text] : kFixedTexts) EXPECT_EQ(t.Lookup(key), text) << "key " << key;
}

TEST(BuiltinTable, KeysComeInTableOrder) {
  TLanguageTable t;
  t.LoadBuiltin();
  EXPECT_EQ(KeysOf(t), ExpectedKeys());
}

TEST(BuiltinTable, NoKeyOccursTwiceInAnyLetterCase) {
  TLanguageTable t;
  t.LoadBuiltin();
  std::set<std::string> seen;
  for (const std::string& key : KeysOf(t)) {
    EXPECT_TRUE(seen.insert(AsciiLowered(key)).second) << "duplicate key " << key;
  }
}

TEST(BuiltinTable, SectionLinesStandBeforeTheirGroups) {
  TLanguageTable t;
  t.LoadBuiltin();
  const std::vector<std::string>& lines = t.Lines();
  // each line without "=", with the key of the line after it
  std::vector<std::pair<std::string, std::string>> plain;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('=') != std::string::npos) continue;
    plain.emplace_back(lines[i], i + 1 < lines.size() ? TLanguageTable::KeyOf(lines[i + 1]) : "");
  }
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(lines.front(), "[lables]");
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(plain[0], (Pair{"[lables]", "lang"}));
  EXPECT_EQ(plain[1], (Pair{"[errors]", "nofname"}));
  EXPECT_EQ(plain[2], (Pair{"[question]", "deletedomain"}));
  EXPECT_EQ(plain[3].second, "178");
  EXPECT_FALSE(plain[3].first.empty());
  EXPECT_EQ(plain[3].first.find_first_not_of('/'), std::string::npos) << plain[3].first;
}

TEST(BuiltinTable, EveryTextIsTrimmedAndNotEmpty) {
  TLanguageTable t;
  t.LoadBuiltin();
  for (const std::string& line : t.Lines()) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string value = line.substr(eq + 1);
    ASSERT_FALSE(value.empty()) << line;
    EXPECT_NE(value.front(), ' ') << line;
    EXPECT_NE(value.back(), ' ') << line;
  }
}

TEST(BuiltinTable, ComposedTextsReadAsIntended) {
  TLanguageTable t;
  t.LoadBuiltin();
  const auto L = [&t](std::string_view key) { return t.Lookup(key); };
  const std::pair<std::string, std::string_view> cases[] = {
      // meta tag warnings and hints for the tag Title (minimum 30, maximum 60)
      {L("388") + " Title " + L("389"), "Important! Title is to long"},
      {L("388") + " Title " + L("393"), "Important! Title to short"},
      {L("390") + " Title " + L("391") + " 60 " + L("392"),
       "Hint: Keep your Title length below 60 characters"},
      {L("390") + " Title " + L("394") + " 30 " + L("392"),
       "Hint: Keep your Title length above 30 characters"},
      // kinds line of a scheduled entry with every kind and main plus custom database
      {"Submits to: " + L("187") + "," + L("266") + "," + L("267") + "," + L("261") + ",",
       "Submits to: Engines,FFA's,Networks,Custom Database,"},
      // a manually queued entry's kinds line starts the same way
      {L("396") + " " + L("187") + ",", "Submits to: Engines,"},
      // default doorway body, its six lines on one line
      {L("248"),
       "If you are searching for one or more of the topics below... $keywords Then look no "
       "further $url has the topics you are looking for $description You will find our site $url "
       "freindly to navigate and full of information on your topic. click here $url if you are "
       "not automaticaly farwarded to our site"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(BuiltinTable, WaitingStatusesAreTellableApart) {
  TLanguageTable t;
  t.LoadBuiltin();
  // The run picks its next entry by these texts: both waiting states show "Waiting to submit",
  // only the scheduled one is marked "(Scheduled)".
  const std::string waiting = t.Lookup("395");
  const std::string scheduled = t.Lookup("375");
  EXPECT_TRUE(Contains(waiting, t.Lookup("138"))) << waiting;
  EXPECT_TRUE(Contains(scheduled, t.Lookup("138"))) << scheduled;
  EXPECT_FALSE(Contains(waiting, t.Lookup("139"))) << waiting;
  EXPECT_TRUE(Contains(scheduled, t.Lookup("139"))) << scheduled;
}

TEST(BuiltinTable, KindsLineLetsInOnlyTheSelectedEngineTypes) {
  TLanguageTable t;
  t.LoadBuiltin();
  // A record is visited when its lower-cased type occurs in the lower-cased kinds line, so
  // each part of that line may name only its own type.
  const struct {
    std::string_view key;
    bool engine, ffa, network;
  } parts[] = {
      {"187", true, false, false},  {"266", false, true, false},  {"267", false, false, true},
      {"396", false, false, false}, {"261", false, false, false}, {"422", false, false, false},
  };
  for (const auto& part : parts) {
    const std::string text = AsciiLowered(t.Lookup(part.key));
    EXPECT_EQ(Contains(text, "engine"), part.engine) << part.key;
    EXPECT_EQ(Contains(text, "ffa"), part.ffa) << part.key;
    EXPECT_EQ(Contains(text, "network"), part.network) << part.key;
  }
  EXPECT_TRUE(Contains(AsciiLowered(t.Lookup("267")), "networks"));
}

}  // namespace
}  // namespace qs
