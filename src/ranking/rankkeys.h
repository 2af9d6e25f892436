// The users' API keys of keyed ranking engines. An engine whose url holds $apikey asks a
// keyed API: the placeholder is replaced by the key kept as "key.<engine name>" in the section
// [Ranking] of \dfd.ini, stored exactly as typed. A key is a secret: what the run shows, prints
// or records carries the mask in its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/appfolder.h"
#include "ranking/rankenginelist.h"

namespace qs {

inline constexpr std::string_view kApiKeyPlaceholder = "$apikey";
inline constexpr std::string_view kApiKeyMask = "***";
inline constexpr std::string_view kRankKeySection = "Ranking";

// Whether an engine's url template holds $apikey.
bool NeedsApiKey(std::string_view urlTemplate);

// "key.<engine>".
std::string RankKeyName(std::string_view engine);

// Whether a kept key is one: a key of blanks only is none.
bool IsApiKey(std::string_view key);

// The key kept for `engine`, empty when none. Throws IoError when \dfd.ini cannot be read.
std::string ReadRankKey(const TAppFolder& folder, std::string_view engine);
// Keeps `key` as typed; an empty one removes the engine's key. Throws IoError.
void WriteRankKey(const TAppFolder& folder, std::string_view engine, std::string_view key);

struct TRankKeyEntry {
  std::string engine, key;
};

// The engines of the list whose url holds $apikey, in list order, each with its kept key.
// Throws IoError.
std::vector<TRankKeyEntry> ReadRankKeys(const TAppFolder& folder, const TRankEngineList& engines);
// Keeps every entry's key as typed (an empty one removes it). Throws IoError.
void WriteRankKeys(const TAppFolder& folder, const std::vector<TRankKeyEntry>& entries);

// `url` with $apikey replaced by `key`, as typed.
std::string InsertApiKey(std::string_view url, std::string_view key);
// `text` with every occurrence of `key` replaced by kApiKeyMask (an empty key masks nothing).
std::string MaskApiKey(std::string_view text, std::string_view key);

}  // namespace qs
