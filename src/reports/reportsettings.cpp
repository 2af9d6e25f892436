#include "reports/reportsettings.h"

#include "store/settings.h"

namespace qs {

void ReadReportSettings(TSettings& settings, TReportSettings& r) {
  using namespace setting;
  r.border = settings.Number(kReportBorder);
  r.cellPadding = settings.Number(kReportCellPadding);
  r.cellSpacing = settings.Number(kReportCellSpacing);
  r.templateFile = settings.Text(kReportTemplateFileKey);
  r.bands = settings.Flag(kReportBands);
}

void ReadSubmissionTemplate(TSettings& settings, TReportSettings& r) {
  // A key that is there but empty also means the default.
  r.templateFile = settings.Text(setting::kSubTemplate);
  if (r.templateFile.empty()) r.templateFile = settings.DefaultText(setting::kSubTemplate);
}

}  // namespace qs
