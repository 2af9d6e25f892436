#include "app/windowtexts.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <iterator>

namespace qs {

std::string TabCaptionHtml(std::string_view text) {
  return "<B><P align=\"right\"><A href=\"hover\">" + std::string(text) + "</a></P></B>";
}

std::optional<std::array<int, kTabCount>> TabWidths(std::string_view lang) {
  const bool english = lang == "english";
  if (!english && lang != "spanish") return std::nullopt;
  std::array<int, kTabCount> widths{};
  for (int i = 0; i < kTabCount; ++i)
    widths[i] = english ? kTabRules[i].englishWidth : kTabRules[i].spanishWidth;
  return widths;
}

TTabChoice ChooseTab(TPage page, bool noDomain, bool runActive, IDialogs& dialogs,
                     const TLanguageTable& table) {
  if (page == TPage::Database && runActive) {
    dialogs.Message(table.Lookup("nodbedit"), TMsgDlgType::Warning);
    return {false, false};
  }
  if (page == TPage::Projects && noDomain) return {true, dialogs.Ask(table.Lookup("175"))};
  return {};
}

std::string DoorwayTemplateEntryHtml(std::string_view name, int number) {
  return "<P align=\"center\"><B>" + std::string(name) +
         "</B><BR><img src=\"idx:" + std::to_string(number) + "\"></p>";
}

std::string_view HelpFileForContext(int helpContext) {
  constexpr int count = sizeof(kHelpTopics) / sizeof(kHelpTopics[0]);
  if (helpContext >= 1 && helpContext <= count) return kHelpTopics[helpContext - 1].file;
  return kHelpTopics[0].file;
}

std::string_view HelpFileForPage(TPage page, int panel) {
  constexpr std::string_view projects[] = {"proinfo.html", "prooptions.html", "proschedule.html",
                                           "prohistory.html"};
  constexpr std::string_view submit[] = {"submitauto.html", "submitman.html", "subschedule.html"};
  constexpr std::string_view meta[] = {"metatagcreator.html", "metatageditor.html"};
  constexpr std::string_view database[] = {"datamain.html", "datamain.html", "dbupdate.html"};
  auto pick = [panel](const auto& files) -> std::string_view {
    const int count = int(std::size(files));
    return files[panel >= 0 && panel < count ? panel : 0];
  };
  switch (page) {
    case TPage::Projects:
      return pick(projects);
    case TPage::Submit:
      return pick(submit);
    case TPage::Ranking:  // the check and its history: one page
      return "ranking.html";
    case TPage::MetaTags:
      return pick(meta);
    case TPage::Doorways:
      return "doorwaybuilder.html";
    case TPage::Reports:
      return "reportoptions.html";
    case TPage::Database:
      return pick(database);
    case TPage::About:
      break;
  }
  return kHelpTopics[0].file;
}

std::string_view HelpFileForOptions(int panel) {
  switch (panel) {
    case 0:
      return "proxy.html";
    case 1:
    case 2:  // dial-up and the language share the connection page
    case 3:
      return "timeouts.html";
    case 4:
      return "ranking.html";
    default:
      return kHelpTopics[0].file;
  }
}

std::string HelpFolder(const TLanguageTable& table) {
  const std::string name = table.Lookup("helpfolder");
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
  return std::string(kHelpFolder) + (plain ? name + "\\" : std::string());
}

std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions) {
  // The letter after a single "&" ("&&" stands for an ampersand shown as such).
  auto marked = [](const QString& c) -> QChar {
    for (qsizetype i = 0; i + 1 < c.size(); ++i) {
      if (c[i] != QLatin1Char('&')) continue;
      if (c[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      return c[i + 1].toLower();
    }
    return {};
  };
  std::vector<QString> texts;
  QSet<QChar> used;
  for (const std::string& c : captions) {
    texts.push_back(QString::fromStdString(c));
    if (const QChar m = marked(texts.back()); !m.isNull()) used.insert(m);
  }
  // The first free letter a keyboard gives with Alt alone (A to Z), else the first free letter
  // at all: an accented one ("P&áginas") needs a dead key that Alt does not combine with.
  auto mark = [&used](QString& text, bool plainOnly) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char('&') && i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      if (!text[i].isLetter() || used.contains(text[i].toLower())) continue;
      if (plainOnly && text[i].unicode() >= 0x80) continue;
      used.insert(text[i].toLower());
      text.insert(i, QLatin1Char('&'));
      return true;
    }
    return false;
  };
  std::vector<std::string> out;
  for (QString& text : texts) {
    if (marked(text).isNull() && !mark(text, true)) mark(text, false);
    out.push_back(text.toStdString());
  }
  return out;
}

}  // namespace qs
