#include "ranking/rankproject.h"

#include <QString>
#include <algorithm>

#include "base/errors.h"
#include "platform/regional.h"
#include "projects/domainstore.h"

namespace qs {

std::string TRankProject::CheckKeyword(const std::string& current,
                                       const std::vector<std::string>& keywords) {
  return current.empty() && !keywords.empty() ? keywords.front() : current;
}

std::string TRankProject::CheckUrlOnShow(const std::string& current,
                                         const std::string& projectUrl) {
  return current == kInitialRankUrl && !projectUrl.empty() ? projectUrl : current;
}

std::string TRankProject::CheckUrlOnShow(const std::string& current, const TProjectEditor& editor) {
  return CheckUrlOnShow(current, editor.ProjectLoaded() ? editor.Text("url") : std::string());
}

std::string TRankProject::HistoryPathOf(std::string_view domain,
                                        std::string_view projectKey) const {
  try {
    return TDomainStore(folder_).RankHistoryFile(domain, projectKey);
  } catch (const NameError&) {
    return {};
  }
}

std::string TRankProject::HistoryPathOf(const TProjectEditor& editor) const {
  if (!editor.ProjectLoaded()) return {};
  return HistoryPathOf(editor.CurrentDomain(), editor.CurrentProjectKey());
}

void TRankProject::Load(const std::string& path) {
  path_ = path;
  if (path.empty()) {
    history_.Clear();
    return;
  }
  try {
    history_.Load(path);
  } catch (...) {
    history_.Clear();
    throw;
  }
}

std::string TRankProject::HistoryKeyword(const std::string& shownBefore,
                                         const std::string& checked) const {
  const std::vector<std::string> keywords = history_.Keywords();
  for (const std::string* wanted : {&shownBefore, &checked})
    if (std::find(keywords.begin(), keywords.end(), *wanted) != keywords.end()) return *wanted;
  return keywords.empty() ? std::string() : keywords.front();
}

std::string TRankProject::BestEverText(bool html) const {
  const auto best = history_.BestEver();
  if (!best) return {};
  const std::string position = std::to_string(best->position);
  const std::string engine =
      html ? QString::fromStdString(best->engine).toHtmlEscaped().toStdString() : best->engine;
  return language_.Lookup("432") + (html ? " <b>" + position + "</b>" : " " + position) + " (" +
         engine + ", " + regional::FormatDate(best->when.date()) + ")";
}

std::string TRankProject::SkippedText() const {
  if (history_.Skipped() == 0) return {};
  return std::to_string(history_.Skipped()) + " " + language_.Lookup("435");
}

std::string TRankProject::Note() const {
  if (history_.Skipped() > 0) return SkippedText();
  return history_.Checks().empty() ? language_.Lookup("437") : std::string();
}

}  // namespace qs
