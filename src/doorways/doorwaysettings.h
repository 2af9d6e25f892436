// The [Doorway] settings: the doorway page's colours, fonts and table, and its three parts.
#pragma once

#include <cstdint>
#include <string>

namespace qs {

class TSettings;

struct TDoorwaySettings {
  int32_t border = 1;
  uint32_t borderColor = 0x00C0C0C0;
  uint32_t pageBgColor = 0;
  uint32_t tableBgColor = 0x00FFFFFF;
  int32_t cellPadding = 5;
  int32_t cellSpacing = 5;
  int32_t titleSize = 14;
  std::string titleFace = "Arial";
  uint32_t titleColor = 0x000000FF;
  int32_t bodySize = 12;
  std::string bodyFace = "Arial";
  uint32_t bodyColor = 0;
  std::string java = "OFF";
  // The redirect is on only for exactly "ON"; anything else is off.
  bool RedirectOn() const { return java == "ON"; }
  // The three page parts; files that exist replace the built-in texts at start-up.
  std::string header, content, footer;
};

// The [Doorway] keys into the doorway settings (ConversionError for a stored colour that is
// not hexadecimal); the page parts are left as they are.
void ReadDoorwaySettings(TSettings& settings, TDoorwaySettings& doorway);

}  // namespace qs
