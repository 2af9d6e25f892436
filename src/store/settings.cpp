#include "store/settings.h"

#include <algorithm>

#include "base/clock.h"
#include "base/errors.h"
#include "platform/regional.h"

namespace qs {

std::span<const SettingKey* const> AllSettings() {
  using namespace setting;
  static const SettingKey* const all[] = {
      &kSchedule,
      &kLang,
      &kApp,
      &kAppName,
      &kDbUp,
      &kSoftUp,
      &kSubTemplate,
      &kUpdate,
      &kDb,
      &kManDb,
      &kCats,
      &kRank,
      &kSoftware,
      &kTimeout,
      &kPorts,
      &kOnDemand,
      &kHangUp,
      &kConPrompt,
      &kUpdateUrl,
      &kKeyProxy,
      &kProxyHost,
      &kProxyPort,
      &kProxyUsername,
      &kProxyPassword,
      &kCaFile,
      &kIndexNowEndpoints,
      &kIndexNowCooldown,
      &kReportBorder,
      &kReportCellPadding,
      &kReportCellSpacing,
      &kReportTemplateFileKey,
      &kReportBands,
      &kDoorBorder,
      &kDoorBorderColor,
      &kDoorPageBgColor,
      &kDoorTableBgColor,
      &kDoorCellPadding,
      &kDoorCellSpacing,
      &kDoorTitleSize,
      &kDoorTitleFace,
      &kDoorTitleColor,
      &kDoorBodySize,
      &kDoorBodyFace,
      &kDoorBodyColor,
      &kDoorJava,
  };
  return all;
}

std::string TSettings::DefaultText(const SettingKey& key) const {
  switch (key.rule) {
    case SettingDefault::TodayOneMonthBack:
      return regional::FormatDate(clock::Today().addMonths(-1));
    case SettingDefault::ReportTemplatePath:
      return folder_.Path(kReportTemplateFile);
    case SettingDefault::Fixed:
      break;
  }
  return std::string(key.fixedDefault);
}

std::string TSettings::Text(const SettingKey& key) {
  return ini_.ReadText(key.section, key.key, DefaultText(key));
}

int32_t TSettings::Number(const SettingKey& key) {
  int32_t fallback = 0;
  TBigIniFile::ParseNumber(DefaultText(key), fallback);
  return ini_.ReadNumber(key.section, key.key, fallback);
}

bool TSettings::Flag(const SettingKey& key) {
  return ini_.ReadFlag(key.section, key.key, DefaultText(key) != "0");
}

uint32_t TSettings::Colour(const SettingKey& key) {
  return ini_.ReadColour(key.section, key.key,
                         static_cast<uint32_t>(std::stoul(DefaultText(key), nullptr, 16)));
}

void TSettings::WriteText(const SettingKey& key, std::string_view value) {
  ini_.WriteText(key.section, key.key, value);
}
void TSettings::WriteNumber(const SettingKey& key, int32_t value) {
  ini_.WriteNumber(key.section, key.key, value);
}
void TSettings::WriteFlag(const SettingKey& key, bool value) {
  ini_.WriteFlag(key.section, key.key, value);
}
void TSettings::WriteColour(const SettingKey& key, uint32_t value) {
  ini_.WriteColour(key.section, key.key, value);
}

TSettingsFile::TSettingsFile(const TAppFolder& folder)
    : ini_(folder.Path(kSettingsFile)), settings_(ini_, folder) {}

TSettingsFile::~TSettingsFile() {
  try {
    Close();
  } catch (...) {
  }
}

void TSettingsFile::Close() {
  if (closed_) return;
  closed_ = true;
  ini_.Close();
}

std::string ReadSettingText(const TAppFolder& folder, const SettingKey& key) {
  TSettingsFile file(folder);
  std::string value = file->Text(key);
  file.Close();
  return value;
}

void WriteSettingText(const TAppFolder& folder, const SettingKey& key, std::string_view value) {
  TSettingsFile file(folder);
  file->WriteText(key, value);
  file.Close();
}

std::vector<regional::TWrittenFormat> ParseWrittenFormats(std::string_view text) {
  std::vector<regional::TWrittenFormat> formats;
  while (!text.empty()) {
    const size_t bar = text.find('|');
    const std::string_view entry = text.substr(0, bar);
    text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    const size_t blank = entry.find(' ');
    if (blank == 0 || blank == std::string_view::npos || blank + 1 == entry.size()) continue;
    formats.push_back({QString::fromUtf8(entry.data(), static_cast<qsizetype>(blank)),
                       QString::fromUtf8(entry.data() + blank + 1,
                                         static_cast<qsizetype>(entry.size() - blank - 1))});
  }
  return formats;
}

std::string WrittenFormatsText(const SettingKey& key,
                               const std::vector<regional::TWrittenFormat>& formats) {
  const size_t room = TBigIniFile::kMaxLine - key.key.size() - 1;  // after "key="
  std::string text;
  for (const regional::TWrittenFormat& f : formats) {
    const std::string entry = f.locale.toStdString() + " " + f.format.toStdString();
    // A name with a blank, or a "|" anywhere, would not read back as written.
    if (f.locale.isEmpty() || f.locale.contains(u' ') || entry.find('|') != std::string::npos)
      continue;
    if (text.size() + (text.empty() ? 0 : 1) + entry.size() > room) break;
    text += (text.empty() ? "" : "|") + entry;
  }
  return text;
}

regional::TWrittenFormats RememberWrittenFormats(const TAppFolder& folder) {
  TSettingsFile file(folder);
  regional::TWrittenFormats formats{ParseWrittenFormats(file->Text(setting::kDateFormats)),
                                    ParseWrittenFormats(file->Text(setting::kTimeFormats))};
  bool changed = false;
  auto putFirst = [&changed](std::vector<regional::TWrittenFormat>& list,
                             const regional::TWrittenFormat& current) {
    if (!list.empty() && list.front() == current) return;
    list.erase(std::remove(list.begin(), list.end(), current), list.end());
    list.insert(list.begin(), current);
    changed = true;
  };
  putFirst(formats.dates, regional::CurrentDateFormat());
  putFirst(formats.times, regional::CurrentTimeFormat());
  if (changed) {
    file->WriteText(setting::kDateFormats,
                    WrittenFormatsText(setting::kDateFormats, formats.dates));
    file->WriteText(setting::kTimeFormats,
                    WrittenFormatsText(setting::kTimeFormats, formats.times));
  }
  try {
    file.Close();
  } catch (const IoError&) {
    // A folder that cannot be written to (read-only media) is still read with every format;
    // whatever writes the next date into it fails on its own.
  }
  return formats;
}

}  // namespace qs
