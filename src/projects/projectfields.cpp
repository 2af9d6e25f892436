#include "projects/projectfields.h"

#include "base/errors.h"
#include "base/text.h"
#include "platform/regional.h"
#include "store/biginifile.h"

namespace qs {

std::vector<std::pair<std::string, std::string>> TProjectFields::Shown() const {
  std::vector<std::pair<std::string, std::string>> fields;
  for (std::string_view key : kEditorTextKeys) fields.emplace_back(key, editor_.Text(key));
  for (std::string_view key : kEditorOptionKeys)
    fields.emplace_back(key, editor_.Option(key) ? "-1" : "0");
  fields.emplace_back("submitcustom", std::to_string(static_cast<int>(editor_.DatabaseChoice())));
  fields.emplace_back("startdate", regional::FormatDate(editor_.StartDate()));
  fields.emplace_back("enddate", regional::FormatDate(editor_.EndDate()));
  fields.emplace_back("besttime", regional::FormatTime(editor_.BestTime()));
  fields.emplace_back("daysbetween", editor_.DaysBetween());
  return fields;
}

bool TProjectFields::ParseOption(std::string_view value) {
  if (value == "-1" || value == "1" || EqualsIgnoreCase(value, "yes") ||
      EqualsIgnoreCase(value, "true"))
    return true;
  if (value == "0" || EqualsIgnoreCase(value, "no") || EqualsIgnoreCase(value, "false"))
    return false;
  throw ConversionError("'" + std::string(value) + "' is not an option value (use -1 or 0)");
}

size_t TProjectFields::MaxLength(std::string_view key) {
  const size_t taken = key.size() + 1;
  return taken >= TBigIniFile::kMaxLine ? 0 : TBigIniFile::kMaxLine - taken;
}

std::string TProjectFields::LengthProblem(std::string_view key, std::string_view value) {
  const size_t limit = MaxLength(key);
  if (value.size() <= limit) return {};
  return "The field " + std::string(key) + " holds at most " + std::to_string(limit) +
         " bytes; this value has " + std::to_string(value.size()) + ".";
}

void TProjectFields::CheckLength(std::string_view key, std::string_view value) {
  if (std::string problem = LengthProblem(key, value); !problem.empty())
    throw ConversionError(problem);
}

std::string TProjectFields::Fitted(std::string_view key, std::string_view value) {
  return std::string(CutUtf8(value, MaxLength(key)));
}

void TProjectFields::Set(std::string_view key, std::string_view value) {
  // Nothing is stored cut: a value longer than its line refuses the whole change.
  CheckLength(key, value);
  for (std::string_view k : kEditorTextKeys)
    if (k == key) return editor_.SetText(key, value);
  for (std::string_view k : kEditorOptionKeys)
    if (k == key) return editor_.SetOption(key, ParseOption(value));
  if (key == "submitcustom") {
    if (value != "0" && value != "1" && value != "2")
      throw ConversionError("'" + std::string(value) + "' is not a database choice (0, 1 or 2)");
    return editor_.SetDatabaseChoice(static_cast<TDatabaseChoice>(value[0] - '0'));
  }
  if (key == "startdate") return editor_.LeaveStartDate(regional::ParseDate(value));
  if (key == "enddate") return editor_.LeaveEndDate(regional::ParseDate(value));
  if (key == "besttime") return editor_.LeaveBestTime(regional::ParseTime(value));
  if (key == "daysbetween") return editor_.LeaveDaysBetween(value);
  throw NameError("The project has no field \"" + std::string(key) + "\".");
}

}  // namespace qs
