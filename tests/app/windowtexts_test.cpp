// What choosing a tab does: the Database tab refused during a run, the Projects tab asking for
// a first domain, every other choice simply changing the page.
#include "app/windowtexts.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(TabRules, ChoosingATab) {
  const TLanguageTable table;
  const struct {
    TPage page;
    bool noDomain, runActive;
    int answer;  // to a question, if one is asked
    bool asked, warned, change, openNewDomain;
  } cases[] = {
      {TPage::Database, false, true, 0, false, true, false, false},
      {TPage::Database, true, false, 0, false, false, true, false},
      {TPage::Projects, true, false, mrNo, true, false, true, false},
      {TPage::Projects, true, false, mrClosed, true, false, true, false},
      {TPage::Projects, true, true, mrYes, true, false, true, true},
      {TPage::Projects, false, true, 0, false, false, true, false},
      {TPage::Submit, true, true, 0, false, false, true, false},
  };
  for (const auto& c : cases) {
    TScriptedAnswerer answers;
    answers.Answer(c.answer);
    const TTabChoice choice = ChooseTab(c.page, c.noDomain, c.runActive, answers, table);
    const std::string what = "page " + std::to_string(int(c.page)) + " noDomain " +
                             std::to_string(c.noDomain) + " run " + std::to_string(c.runActive);
    EXPECT_EQ(choice.change, c.change) << what;
    EXPECT_EQ(choice.openNewDomain, c.openNewDomain) << what;
    ASSERT_EQ(answers.Calls().size(), size_t(c.asked || c.warned)) << what;
    if (c.warned) {
      EXPECT_EQ(answers.Calls()[0].text, table.Lookup("nodbedit"));
      EXPECT_EQ(answers.Calls()[0].type, TMsgDlgType::Warning);
    }
    if (c.asked) {
      EXPECT_EQ(answers.Calls()[0].text, table.Lookup("175"));
      EXPECT_EQ(answers.Calls()[0].buttons, TMsgDlgButtons(mbYes | mbNo));
    }
  }
}

// F1 opens the help of the page and of the panel open on it; a panel number out of range is
// the page's first panel, and the About page the domains and projects.
TEST(HelpTopics, EachPageAndPanelHasItsOwnPage) {
  const struct {
    TPage page;
    int panel;
    std::string_view file;
  } cases[] = {
      {TPage::About, -1, "dompro.html"},           {TPage::Projects, 0, "proinfo.html"},
      {TPage::Projects, 1, "prooptions.html"},     {TPage::Projects, 2, "proschedule.html"},
      {TPage::Projects, 3, "prohistory.html"},     {TPage::Projects, 9, "proinfo.html"},
      {TPage::Submit, 0, "submitauto.html"},       {TPage::Submit, 1, "submitman.html"},
      {TPage::Submit, 2, "subschedule.html"},      {TPage::Ranking, 1, "ranking.html"},
      {TPage::MetaTags, 0, "metatagcreator.html"}, {TPage::MetaTags, 1, "metatageditor.html"},
      {TPage::Doorways, 2, "doorwaybuilder.html"}, {TPage::Reports, -1, "reportoptions.html"},
      {TPage::Database, 1, "datamain.html"},       {TPage::Database, 2, "dbupdate.html"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HelpFileForPage(c.page, c.panel), c.file) << int(c.page) << " " << c.panel;
  EXPECT_EQ(HelpFileForOptions(0), "proxy.html");
  EXPECT_EQ(HelpFileForOptions(1), "timeouts.html");
  EXPECT_EQ(HelpFileForOptions(2), "timeouts.html");
  EXPECT_EQ(HelpFileForOptions(3), "timeouts.html");  // the language panel
  EXPECT_EQ(HelpFileForOptions(4), "ranking.html");
}

// The table names the folder of its help pages; a value that could leave the help folder
// reads the English pages.
TEST(HelpTopics, TheTableChoosesTheHelpFolder) {
  const struct {
    const char* line;
    std::string folder;
  } cases[] = {
      {nullptr, "\\data\\help\\"},
      {"helpfolder=es", "\\data\\help\\es\\"},
      {"helpfolder=pt-BR_2", "\\data\\help\\pt-BR_2\\"},
      {"helpfolder=..", "\\data\\help\\"},
      {"helpfolder=es\\..\\..", "\\data\\help\\"},
      {"helpfolder=/etc", "\\data\\help\\"},
  };
  for (const auto& c : cases) {
    TLanguageTable table;
    table.SetLines(c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(HelpFolder(table), c.folder) << (c.line ? c.line : "(none)");
  }
  // The tables delivered: Spanish has its own pages, English the folder itself.
  EXPECT_EQ(HelpFolder(TLanguageTable()), "\\data\\help\\");
}

TEST(Mnemonics, EachCaptionTakesItsFirstFreeLetter) {
  const struct {
    std::vector<std::string> captions;
    std::vector<std::string> marked;
  } cases[] = {
      {{"Projects", "Submit", "Ranking", "MetaTags", "Doorway Pages", "Reports", "Database"},
       {"&Projects", "&Submit", "&Ranking", "&MetaTags", "&Doorway Pages", "R&eports",
        "D&atabase"}},
      // A caption that marks its own letter keeps it, and no other caption takes that letter.
      {{"Open", "&Options"}, {"O&pen", "&Options"}},
      // "&&" is an ampersand shown as such, not a mark.
      {{"Q&&A", "Quit"}, {"&Q&&A", "Q&uit"}},
      // Letters only; a caption whose letters are all taken stays without a mark.
      {{"Ab", "ab", "1 BA"}, {"&Ab", "a&b", "1 BA"}},
      // A letter typed with Alt alone before an accented one, which needs a dead key; an
      // accented one when nothing else is free.
      {{"Ítem", "ítem"}, {"Í&tem", "ít&em"}},
      {{"Proyectos", "Páginas puerta"}, {"&Proyectos", "Pá&ginas puerta"}},
      {{"a", "b", "Ába"}, {"&a", "&b", "&Ába"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WithMnemonics(c.captions), c.marked);
}

}  // namespace
}  // namespace qs
