// Every section and key of the settings file \dfd.ini, with its type and default, in one
// place. Flags are written "1"/"0" here (project files use "-1"/"0"), colours as 8 hexadecimal
// digits, numbers in decimal, dates in the regional short date format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"
#include "platform/regional.h"
#include "store/biginifile.h"

namespace qs {

enum class SettingType { Flag, Text, Number, Colour, DateText, IntegerText };

// How a key's default is found: a fixed text, or one computed when it is read.
enum class SettingDefault {
  Fixed,
  TodayOneMonthBack,   // the regional short date of today one month back
  ReportTemplatePath,  // the full path of \data\domains\report-template.htm
};

struct SettingKey {
  std::string_view section;
  std::string_view key;
  SettingType type;
  std::string_view fixedDefault;
  SettingDefault rule = SettingDefault::Fixed;
};

inline constexpr std::string_view kSettingsFile = "\\dfd.ini";
inline constexpr std::string_view kReportTemplateFile = "\\data\\domains\\report-template.htm";

namespace setting {
using enum SettingType;
// [Application]
inline constexpr SettingKey kSchedule{"Application", "schedule", Flag, "0"};
inline constexpr SettingKey kLang{"Application", "lang", Text, "english"};
inline constexpr SettingKey kApp{"Application", "app", Text, "Quorvex Summit"};
// The executable's file name on this platform; the software archive stores it under this name.
inline constexpr SettingKey kAppName{"Application", "appname", Text, "quorvex-summit"};
inline constexpr SettingKey kDbUp{"Application", "dbup", DateText, "",
                                  SettingDefault::TodayOneMonthBack};
inline constexpr SettingKey kSoftUp{"Application", "softup", DateText, "",
                                    SettingDefault::TodayOneMonthBack};
inline constexpr SettingKey kSubTemplate{"Application", "subtemplate", Text, "",
                                         SettingDefault::ReportTemplatePath};
inline constexpr SettingKey kUpdate{"Application", "update", IntegerText, "0"};
inline constexpr SettingKey kDb{"Application", "db", IntegerText, "0"};
inline constexpr SettingKey kManDb{"Application", "mandb", IntegerText, "0"};
inline constexpr SettingKey kCats{"Application", "cats", IntegerText, "0"};
inline constexpr SettingKey kRank{"Application", "rank", IntegerText, "0"};
inline constexpr SettingKey kSoftware{"Application", "software", IntegerText, "0"};
inline constexpr SettingKey kTimeout{"Application", "timeout", Number, "90"};
inline constexpr SettingKey kPorts{"Application", "ports", Number, "5"};
inline constexpr SettingKey kOnDemand{"Application", "OnDemand", Flag, "0"};
inline constexpr SettingKey kHangUp{"Application", "HangUp", Flag, "0"};
inline constexpr SettingKey kConPrompt{"Application", "ConPrompt", Flag, "0"};
// The update server's base address, http:// or https://. No address of the publisher is known
// yet, so the default is a reserved name that never resolves: a release sets the publisher's
// own.
inline constexpr SettingKey kUpdateUrl{"Application", "updateurl", Text,
                                       "https://updates.quorvex-summit.invalid"};
// [Proxy]
inline constexpr SettingKey kKeyProxy{"Proxy", "KeyProxy", Flag, "0"};
inline constexpr SettingKey kProxyHost{"Proxy", "ProxyHost", Text, ""};
inline constexpr SettingKey kProxyPort{"Proxy", "ProxyPort", Text, ""};
// Read as ProxyUsername, written as ProxyUserName: keys ignore letter case.
inline constexpr SettingKey kProxyUsername{"Proxy", "ProxyUserName", Text, ""};
inline constexpr SettingKey kProxyPassword{"Proxy", "ProxyPassword", Text, ""};
// [Security]
// A PEM file of certificate authorities trusted beside the system's own (an inspecting
// company proxy, a test authority); empty for none.
inline constexpr SettingKey kCaFile{"Security", "cafile", Text, ""};
// [IndexNow]
// The endpoints a domain's changed pages are sent to, comma-separated https:// addresses: the
// first is the one asked, the others are asked only when it cannot take the request (the
// engines share what one of them receives). `keylocation.<domain>` (no fixed key, so not
// listed here) names the key file when it is not at the site's root.
inline constexpr SettingKey kIndexNowEndpoints{
    "IndexNow", "endpoints", Text,
    "https://api.indexnow.org/indexnow,https://www.bing.com/indexnow,https://yandex.com/indexnow,"
    "https://search.seznam.cz/indexnow,https://searchadvisor.naver.com/indexnow"};
// Minutes before a URL that an engine took may be sent again; never fewer than 10.
inline constexpr SettingKey kIndexNowCooldown{"IndexNow", "cooldown", Number, "10"};
// [Report]
inline constexpr SettingKey kReportBorder{"Report", "border", Number, "10"};
inline constexpr SettingKey kReportCellPadding{"Report", "cellpadding", Number, "5"};
inline constexpr SettingKey kReportCellSpacing{"Report", "cellspacing", Number, "5"};
inline constexpr SettingKey kReportTemplateFileKey{"Report", "templatefile", Text, "",
                                                   SettingDefault::ReportTemplatePath};
inline constexpr SettingKey kReportBands{"Report", "bands", Flag, "1"};
// [Doorway]
inline constexpr SettingKey kDoorBorder{"Doorway", "border", Number, "1"};
inline constexpr SettingKey kDoorBorderColor{"Doorway", "bordercolor", Colour, "00C0C0C0"};
inline constexpr SettingKey kDoorPageBgColor{"Doorway", "pagebgcolor", Colour, "00000000"};
inline constexpr SettingKey kDoorTableBgColor{"Doorway", "tablebgcolor", Colour, "00FFFFFF"};
inline constexpr SettingKey kDoorCellPadding{"Doorway", "cellpadding", Number, "5"};
inline constexpr SettingKey kDoorCellSpacing{"Doorway", "cellspacing", Number, "5"};
inline constexpr SettingKey kDoorTitleSize{"Doorway", "titlesize", Number, "14"};
inline constexpr SettingKey kDoorTitleFace{"Doorway", "titleface", Text, "Arial"};
inline constexpr SettingKey kDoorTitleColor{"Doorway", "titlecolor", Colour, "000000FF"};
inline constexpr SettingKey kDoorBodySize{"Doorway", "bodysize", Number, "12"};
inline constexpr SettingKey kDoorBodyFace{"Doorway", "bodyface", Text, "Arial"};
inline constexpr SettingKey kDoorBodyColor{"Doorway", "bodycolor", Colour, "00000000"};
inline constexpr SettingKey kDoorJava{"Doorway", "java", Text, "OFF"};

// Not in the settings file's description: where the user left the windows, and the language
// table chosen in Options. Geometry and splitter are Qt's own state in Base64; tablelang is
// "english" (built in), "spanish" (\spanish.txt), "custom" (\lang.ini) or empty (the
// start-up's choice: \lang.ini when there is one). Kept apart from `lang`, which also picks
// the category list and the update packages.
inline constexpr SettingKey kWindowGeometry{"Window", "geometry", Text, ""};
inline constexpr SettingKey kWindowSplitter{"Window", "splitter", Text, ""};
inline constexpr SettingKey kHelpGeometry{"Window", "help", Text, ""};
inline constexpr SettingKey kTableLang{"Window", "tablelang", Text, ""};
// Not in the description either: the date (time) formats the folder's files were written
// with, most recent first, so a folder stays readable when the locale changes. Entries are
// "|"-separated, each the locale's name, a blank and the format: "en_GB dd/MM/yyyy|en_US
// M/d/yyyy". Written by RememberWrittenFormats.
inline constexpr SettingKey kDateFormats{"Application", "dateformats", Text, ""};
inline constexpr SettingKey kTimeFormats{"Application", "timeformats", Text, ""};
}  // namespace setting

// Every key above, in the order of the settings file's description.
std::span<const SettingKey* const> AllSettings();

// Typed access to the keys of an open settings store, with their defaults.
class TSettings {
 public:
  TSettings(TBiggerIniFile& ini, const TAppFolder& folder) : ini_(ini), folder_(folder) {}

  // The default as text (flags "1"/"0", colours as 8 hexadecimal digits).
  std::string DefaultText(const SettingKey& key) const;

  std::string Text(const SettingKey& key);
  int32_t Number(const SettingKey& key);
  bool Flag(const SettingKey& key);
  uint32_t Colour(const SettingKey& key);  // throws ConversionError on a non-hexadecimal text

  void WriteText(const SettingKey& key, std::string_view value);
  void WriteNumber(const SettingKey& key, int32_t value);
  void WriteFlag(const SettingKey& key, bool value);
  void WriteColour(const SettingKey& key, uint32_t value);

 private:
  TBiggerIniFile& ini_;
  const TAppFolder& folder_;
};

// The settings file \dfd.ini, open for as long as this lives, with typed access to its keys.
// Close() writes what changed and lets other processes at the file; a failed write throws.
// Left without Close() (an exception on its way), it is closed all the same and a failure
// then is dropped: the exception under way is the one to tell.
class TSettingsFile {
 public:
  explicit TSettingsFile(const TAppFolder& folder);
  ~TSettingsFile();
  TSettingsFile(const TSettingsFile&) = delete;
  TSettingsFile& operator=(const TSettingsFile&) = delete;

  TSettings& operator*() { return settings_; }
  TSettings* operator->() { return &settings_; }
  void Close();

 private:
  TBiggerIniFile ini_;
  TSettings settings_;
  bool closed_ = false;
};

// One value of \dfd.ini, in one opening of the store each.
std::string ReadSettingText(const TAppFolder& folder, const SettingKey& key);
void WriteSettingText(const TAppFolder& folder, const SettingKey& key, std::string_view value);

// The formats the folder's dates and times were written with, the current ones first: reads
// [Application] dateformats and timeformats and, when the current formats are not first
// there (the first start, or a change of locale), writes them first, dropping the oldest
// entries a line cannot hold. A settings file that cannot be written leaves the keys as they
// were: reading goes on with the list returned.
regional::TWrittenFormats RememberWrittenFormats(const TAppFolder& folder);

// The list of one key's text, and the text of a list (without the entries a line cannot hold
// after `key`=).
std::vector<regional::TWrittenFormat> ParseWrittenFormats(std::string_view text);
std::string WrittenFormatsText(const SettingKey& key,
                               const std::vector<regional::TWrittenFormat>& formats);

}  // namespace qs
