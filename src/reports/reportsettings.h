// The [Report] settings: how the run's HTML reports are laid out and which template they use.
#pragma once

#include <cstdint>
#include <string>

namespace qs {

class TSettings;

struct TReportSettings {
  int32_t border = 10;
  int32_t cellPadding = 5;
  int32_t cellSpacing = 5;
  std::string templateFile;
  bool bands = true;
};

// The [Report] keys into the report settings.
void ReadReportSettings(TSettings& settings, TReportSettings& report);
// The submission report's template, [Application] subtemplate (empty: the default template),
// into the report settings.
void ReadSubmissionTemplate(TSettings& settings, TReportSettings& report);

}  // namespace qs
