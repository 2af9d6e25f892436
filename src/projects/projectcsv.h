// A domain's projects as CSV and back: a header line naming project keys, then one project a
// line with its stored values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "projects/domainstore.h"

namespace qs {

class TProjectEditor;

// Every project of `domain`, in list order, under a header of every project key
// (ProjectKeys()). A key the project file lacks is an empty field.
std::string ProjectsCsv(const TDomainStore& store, std::string_view domain);

// Creates the projects of `csv` in the editor's current domain and gives their listed names.
// The header names project keys, "url" among them, each once; a line's project is named by
// its URL as a new project's is. Every line is checked before anything is written: a column
// that is no project key, a line with another number of fields, a URL outside the domain or
// already a project (listed, or earlier in the file), a name the folder cannot hold, a value
// longer than its field or not of its type (options -1/0, submitcustom 0/1/2, dates and
// times in the regional formats, digits), or holding a line break throws ConversionError or
// NameError naming the line, and nothing is written. An empty field of a key no new project is
// written with is left out (it reads as its default).
std::vector<std::string> ImportProjectsCsv(TProjectEditor& editor, std::string_view csv);

}  // namespace qs
