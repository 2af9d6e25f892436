#include "ranking/rankkeys.h"

#include "base/text.h"
#include "ranking/rankengine.h"
#include "store/biginifile.h"
#include "store/settings.h"

namespace qs {

bool NeedsApiKey(std::string_view urlTemplate) {
  return urlTemplate.find(kApiKeyPlaceholder) != std::string_view::npos;
}

std::string RankKeyName(std::string_view engine) {
  return "key." + std::string(engine);
}

bool IsApiKey(std::string_view key) {
  return key.find_first_not_of(" \t") != std::string_view::npos;
}

std::string ReadRankKey(const TAppFolder& folder, std::string_view engine) {
  TBiggerIniFile ini(folder.Path(kSettingsFile));
  std::string key = ini.ReadText(kRankKeySection, RankKeyName(engine), "");
  ini.Close();
  return key;
}

void WriteRankKey(const TAppFolder& folder, std::string_view engine, std::string_view key) {
  TBiggerIniFile ini(folder.Path(kSettingsFile));
  if (key.empty())
    ini.DropKey(kRankKeySection, RankKeyName(engine));
  else
    ini.WriteText(kRankKeySection, RankKeyName(engine), key);
  ini.Close();
}

std::vector<TRankKeyEntry> ReadRankKeys(const TAppFolder& folder, const TRankEngineList& engines) {
  std::vector<TRankKeyEntry> entries;
  for (size_t i = 0; i < engines.Count(); ++i)
    if (NeedsApiKey(ReadRankEngine(folder, engines.Name(i)).url))
      entries.push_back({engines.Name(i), ReadRankKey(folder, engines.Name(i))});
  return entries;
}

void WriteRankKeys(const TAppFolder& folder, const std::vector<TRankKeyEntry>& entries) {
  TBiggerIniFile ini(folder.Path(kSettingsFile));
  for (const TRankKeyEntry& e : entries)
    if (e.key.empty())
      ini.DropKey(kRankKeySection, RankKeyName(e.engine));
    else
      ini.WriteText(kRankKeySection, RankKeyName(e.engine), e.key);
  ini.Close();
}

std::string InsertApiKey(std::string_view url, std::string_view key) {
  return ReplaceAll(url, kApiKeyPlaceholder, key);
}

std::string MaskApiKey(std::string_view text, std::string_view key) {
  if (key.empty()) return std::string(text);
  return ReplaceAll(text, key, kApiKeyMask);
}

}  // namespace qs
