// A project's fields as text, each under its project key: every text field of the editor,
// the options as -1 or 0, the database choice (submitcustom) as 0, 1 or 2, the dates and the
// best time in the regional formats, and the days between runs. What `show` prints and what
// `set` takes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "projects/projecteditor.h"

namespace qs {

class TProjectFields {
 public:
  explicit TProjectFields(TProjectEditor& editor) : editor_(editor) {}

  // Every field with its text: the text fields, the options, then submitcustom, startdate,
  // enddate, besttime and daysbetween.
  std::vector<std::pair<std::string, std::string>> Shown() const;

  // Hands one field's text to the editor, as leaving that field in the window does.
  // ConversionError for a text the field cannot take, NameError for a key the project has no
  // field for.
  void Set(std::string_view key, std::string_view value);

  // An option's text: -1, 1, yes and true (any letter case) check it, 0, no and false clear
  // it; ConversionError for anything else.
  static bool ParseOption(std::string_view value);

  // The most a field stored on one line of the project file holds: the store's line limit
  // less the key and its "=", in bytes (a character outside ASCII takes two to four). The
  // editor, the wizards, the commands and the site import all keep to it.
  static size_t MaxLength(std::string_view key);
  // Empty when `value` fits under `key`; else why not, naming the field and its limit.
  static std::string LengthProblem(std::string_view key, std::string_view value);
  // ConversionError with LengthProblem's text when `value` does not fit.
  static void CheckLength(std::string_view key, std::string_view value);
  // What fits of `value` under `key`, cut at a whole UTF-8 character.
  static std::string Fitted(std::string_view key, std::string_view value);

 private:
  TProjectEditor& editor_;
};

}  // namespace qs
