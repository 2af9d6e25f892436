#include "projects/projectcsv.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/errors.h"
#include "platform/regional.h"
#include "projects/contactfields.h"
#include "projects/csvrecords.h"
#include "projects/naming.h"
#include "projects/projecteditor.h"
#include "projects/projectfields.h"
#include "projects/projectkeys.h"
#include "store/biginifile.h"

namespace qs {
namespace {

// One checked line: the record Create project takes and the other values to store after it.
struct TImportLine {
  TNewProjectRecord record;
  std::vector<std::pair<std::string, std::string>> extra;
};

std::string* RecordField(TNewProjectRecord& record, std::string_view key) {
  if (key == "url") return &record.url;
  if (key == "title") return &record.title;
  if (key == "description") return &record.description;
  if (key == "key1") return &record.keywords;
  if (const TContactField* f = ContactFieldByKey(key)) return &(record.contact.*f->member);
  return nullptr;
}

// The text stored for a value of a typed key, in the form the editor writes it. Throws
// ConversionError for a value the key cannot take.
std::string StoredForm(const ProjectKeyDef& def, const std::string& value) {
  switch (def.type) {
    case ProjectValueType::Text:
      return value;
    case ProjectValueType::Flag:
      return std::string(TProjectFields::ParseOption(value) ? kProjectTrue : kProjectFalse);
    case ProjectValueType::DatabaseChoice:
      if (value != "0" && value != "1" && value != "2")
        throw ConversionError("'" + value + "' is not a database choice (0, 1 or 2)");
      return value;
    case ProjectValueType::DateText:
      return regional::FormatDate(regional::ParseDate(value));
    case ProjectValueType::TimeText:
      return regional::FormatTime(regional::ParseTime(value));
    case ProjectValueType::IntegerText:
      if (value.empty() || value.size() > 9 ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw ConversionError("'" + value + "' is not a number of days");
      return value;
  }
  return value;
}

}  // namespace

std::string ProjectsCsv(const TDomainStore& store, std::string_view domain) {
  std::vector<std::string> header;
  for (const ProjectKeyDef& def : ProjectKeys()) header.emplace_back(def.key);
  std::string csv = CsvLine(header);
  for (const std::string& listed : store.ReadProjectList(domain)) {
    const std::string key = ProjectKeyOf(listed);
    TBigIniFile ini(store.ProjectFile(domain, key));
    std::vector<std::string> values;
    for (const ProjectKeyDef& def : ProjectKeys()) values.push_back(ini.ReadText(key, def.key, ""));
    ini.Close();
    csv += CsvLine(values);
  }
  return csv;
}

std::vector<std::string> ImportProjectsCsv(TProjectEditor& editor, std::string_view csv) {
  const std::string domain = editor.CurrentDomain();
  if (domain.empty()) throw NameError("No domain is selected to import projects into.");
  const std::vector<TCsvRecord> records = ReadCsvRecords(csv);
  if (records.empty()) throw ConversionError("line 1: the file has no header line");

  const TCsvRecord& head = records.front();
  std::vector<const ProjectKeyDef*> columns;
  for (const std::string& name : head.fields) {
    const ProjectKeyDef* def = FindProjectKey(name);
    if (!def)
      throw ConversionError("line " + std::to_string(head.line) + ": unknown column \"" + name +
                            "\"");
    if (std::find(columns.begin(), columns.end(), def) != columns.end())
      throw ConversionError("line " + std::to_string(head.line) + ": column \"" + name +
                            "\" appears twice");
    columns.push_back(def);
  }
  if (std::find(columns.begin(), columns.end(), FindProjectKey("url")) == columns.end())
    throw ConversionError("line " + std::to_string(head.line) + ": the header has no url column");

  const TDomainStore& store = editor.Store();
  std::vector<TImportLine> lines;
  std::set<std::string> keysInFile;
  for (size_t r = 1; r < records.size(); ++r) {
    const TCsvRecord& rec = records[r];
    const std::string where = "line " + std::to_string(rec.line) + ": ";
    try {
      if (rec.fields.size() != columns.size())
        throw ConversionError(std::to_string(rec.fields.size()) + " fields where the header has " +
                              std::to_string(columns.size()));
      TImportLine line;
      for (size_t c = 0; c < columns.size(); ++c) {
        const ProjectKeyDef& def = *columns[c];
        const std::string& value = rec.fields[c];
        TProjectFields::CheckLength(def.key, value);
        // A project file keeps each value on one line.
        if (value.find_first_of("\r\n") != std::string::npos)
          throw ConversionError(std::string(def.key) +
                                " holds a line break, which a project field cannot keep");
        if (std::string* field = RecordField(line.record, def.key)) {
          *field = value;
        } else if (!value.empty()) {
          try {
            line.extra.emplace_back(def.key, StoredForm(def, value));
          } catch (const ConversionError& e) {
            throw ConversionError(std::string(def.key) + ": " + e.what());
          }
        }
      }
      // The URL as the new-project wizard takes it.
      TNewProjectRecord& record = line.record;
      record.url = WithDefaultScheme(record.url);
      if (std::string_view problem = UrlProblem(record.url); !problem.empty())
        throw ConversionError("the URL \"" + record.url + "\" cannot be submitted (" +
                              std::string(problem) + ")");
      if (!SameDomain(DomainNameOf(record.url), domain))
        throw ConversionError("the URL \"" + record.url + "\" is not on " + domain);
      record.domain = domain;
      record.listedName = ListedNameOf(record.url);
      const std::string key = ProjectKeyOf(record.listedName);
      CheckProjectKey(key);
      if (std::string problem = store.ProjectProblem(domain, record.listedName); !problem.empty())
        throw NameError("the project name \"" + record.listedName +
                        "\" cannot be used: " + problem);
      if (editor.IndexOfProject(record.listedName) >= 0)
        throw NameError("the project " + record.listedName + " already exists");
      if (std::string other = editor.ProjectSharingFileWith(record.listedName); !other.empty())
        throw NameError("the project " + record.listedName + " would share its files with " +
                        other);
      if (!keysInFile.insert(key).second)
        throw NameError("the project " + record.listedName +
                        " (or one sharing its files) is on an earlier line");
      lines.push_back(std::move(line));
    } catch (const ConversionError& e) {
      throw ConversionError(where + e.what());
    } catch (const NameError& e) {
      throw NameError(where + e.what());
    }
  }

  std::vector<std::string> added;
  for (const TImportLine& line : lines) {
    editor.CreateProject(line.record);
    if (!line.extra.empty()) {
      const std::string key = ProjectKeyOf(line.record.listedName);
      TBigIniFile ini(store.ProjectFile(domain, key));
      for (const auto& [name, value] : line.extra) ini.WriteText(key, name, value);
      ini.Close();
    }
    added.push_back(line.record.listedName);
  }
  // The editor shows what was stored after Create project.
  if (!added.empty()) editor.SelectProject(editor.IndexOfProject(added.front()));
  return added;
}

}  // namespace qs
