// The doorway page builder: the replacements in their order, colours, font sizes, the
// navigation, the redirect script, the preview file and Save As, and Save Properties with a
// reload through the start-up sequence.
#include "doorways/doorwaypage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/summit.h"
#include "base/errors.h"
#include "support/tempfolder.h"

namespace qs {
namespace {

TDoorwaySettings Defaults() {
  TDoorwaySettings d;
  TDoorwayPage::BuiltinBlocks(d);
  return d;
}

std::string Build(std::string_view text, const TDoorwaySettings& d, const TDoorwayProject& p,
                  int* incomplete = nullptr) {
  return BuildDoorwayPage(text, d, p, [&] {
    if (incomplete) ++*incomplete;
  });
}

TEST(DoorwayValues, DefaultsColoursAndFontSizes) {
  struct Case {
    const char *placeholder, *value;
  } cases[] = {
      {"$pagebg", "#000000"}, {"$background", "#FFFFFF"}, {"$bordercolor", "#C0C0C0"},
      {"$tcolor", "#FF0000"}, {"$bodycolor", "#000000"},  {"$tsize", "4"},
      {"$bodysize", "2"},     {"$tableborder", "1"},      {"$cellpadding", "5"},
      {"$cellspacing", "5"},  {"$tface", "Arial"},        {"$bodyface", "Arial"},
      {"$redirect", ""},
  };
  const TDoorwaySettings d = Defaults();
  TDoorwayProject p;
  p.title = "T";
  for (const auto& c : cases)
    EXPECT_EQ(Build(std::string("[") + c.placeholder + "]", d, p), std::string("[") + c.value + "]")
        << c.placeholder;
  EXPECT_EQ(ColourToHtml(0x00123456), "#563412");
  EXPECT_EQ(ColourToHtml(0xFF00FF00), "#00FF00");
  EXPECT_EQ(FontSizeToHtml(7), "-3");
}

TEST(DoorwayValues, AStoredColourIsBlueGreenRedFromTheTopAndBack) {
  const struct {
    uint32_t stored;
    TRgb rgb;
    uint32_t back;  // the top byte is no part of the colour
  } cases[] = {{0x00000000, {0, 0, 0}, 0x00000000},          {0x000000FF, {255, 0, 0}, 0x000000FF},
               {0x0000FF00, {0, 255, 0}, 0x0000FF00},        {0x00FF0000, {0, 0, 255}, 0x00FF0000},
               {0x00123456, {0x56, 0x34, 0x12}, 0x00123456}, {0xFF00FF00, {0, 255, 0}, 0x0000FF00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ColourToRgb(c.stored), c.rgb);
    EXPECT_EQ(RgbToColour(c.rgb), c.back);
  }
}

TEST(DoorwayValues, EveryTemplateShipsWithItsPicture) {
  const TAppFolder shipped(QS_SOURCE_DIR "/data");
  for (int n = 1; n <= kDoorTemplateCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(std::filesystem::is_regular_file(shipped.Path(DoorTemplateFile(n))));
    EXPECT_TRUE(std::filesystem::is_regular_file(shipped.Path(DoorTemplatePicture(n))));
  }
  EXPECT_EQ(DoorTemplatePicture(3), "\\data\\doorways\\templates\\template3.png");
}

TEST(DoorwayBlocks, TheEditorShowsLfWhereTheBlockKeepsCrLf) {
  const struct {
    const char *block, *editor;
  } cases[] = {{"", ""},
               {"$title", "$title"},
               {"one\r\n\r\nthree\r\n", "one\n\nthree\n"},
               {"caf\xC3\xA9\r\n$url", "caf\xC3\xA9\n$url"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    const QString editor = TDoorwayPage::BlockToEditor(c.block);
    EXPECT_EQ(editor.toStdString(), c.editor);
    EXPECT_EQ(TDoorwayPage::BlockFromEditor(editor), c.block);
  }
  // A block edited in the editor is kept with CR LF whatever breaks it had.
  EXPECT_EQ(TDoorwayPage::BlockFromEditor(TDoorwayPage::BlockToEditor("a\nb")), "a\r\nb");
}

TEST(DoorwayValues, ContentBlockCarriesTheLaterPlaceholders) {
  TDoorwaySettings d = Defaults();
  TDoorwayProject p{"http://s.test/", "http://s.test/", "Title!", "About it",
                    "(c) me",         "red,blue",       ""};
  const std::string link = "<a href=\"http://s.test/\">http://s.test/</a>";
  EXPECT_EQ(Build("<h1>$header</h1>$content<p>$footer</p>", d, p),
            "<h1>Title!</h1>If you are searching for one or more of the topics below...\r\n"
            "red,blue\r\n"
            "Then look no further " +
                link +
                " has the topics you are looking for\r\n"
                "About it\r\n"
                "You will find our site " +
                link +
                " freindly to navigate and full of information on your topic.\r\n"
                "click here " +
                link + " if you are not automaticaly farwarded to our site<p>(c) me</p>");
  // Order: the blocks' placeholders are replaced by the later steps; a project value is never
  // taken for a placeholder, wherever it goes in, and shows its "$" as it was typed.
  d.header = "$tsize $metatags";
  p.metaTags = "<TITLE>$pagebg</TITLE>\r\n";
  p.keywords = "$header $title";
  EXPECT_EQ(Build("$header|$keywords", d, p),
            "4 <TITLE>&#36;pagebg</TITLE>\r\n|&#36;header &#36;title");
}

// A project value goes in escaped for where the template puts it; the stored value is as
// typed. Values of the kind that broke pages: quotes and a tag in the description, "&" and
// "$" in the URL.
TEST(DoorwayValues, EveryProjectValueIsEscapedForItsPlace) {
  TDoorwaySettings d = Defaults();
  d.java = "ON";
  d.titleFace = "Bad\" </style><b>";
  d.bodyFace = "Back\\slash $x";
  TDoorwayProject p;
  p.url = "http://s.test/?a=1&b=\"2\"</script>$url";
  p.editorUrl = "http://s.test/?a=1&b=\"2\"<x>";
  p.title = "The \"best\" <small> shop & co";
  p.description = "Only $title here";
  p.copyright = "(c) \"Me\" <me@s.test>";
  p.keywords = "a&b, \"c\" <d>";
  p.metaTags = "<META NAME=\"Description\" CONTENT=\"Save $5 &amp; more\">\r\n";
  const std::string href = "http://s.test/?a=1&amp;b=&quot;2&quot;&lt;x>";
  const std::string script = "http://s.test/?a=1&b=\\\"2\\\"\\x3C/script>\\x24url";
  const std::string link = "<a href=\"" + href + "\">";
  const struct {
    const char* templateText;
    std::string page;
  } cases[] = {
      {"<h1>$title</h1>", "<h1>The &quot;best&quot; &lt;small> shop &amp; co</h1>"},
      {"<p title=\"$title\">", "<p title=\"The &quot;best&quot; &lt;small> shop &amp; co\">"},
      {"$description", "Only &#36;title here"},
      {"$copyright", "(c) &quot;Me&quot; &lt;me@s.test>"},
      {"$keywords", "a&amp;b, &quot;c&quot; &lt;d>"},
      {"$metatags", "<META NAME=\"Description\" CONTENT=\"Save &#36;5 &amp; more\">\r\n"},
      {"$url", link + href + "</a>"},
      {"$vnav", link + "a&amp;b</a><br>" + link + "&quot;c&quot; &lt;d></a><br>"},
      {"$tface|$bodyface", "Bad\\22  \\3C /style>\\3C b>|Back\\5C slash \\24 x"},
      {"$redirect", RedirectScript(p.url)},
  };
  for (const auto& c : cases) EXPECT_EQ(Build(c.templateText, d, p), c.page) << c.templateText;
  EXPECT_EQ(RedirectScript(p.url),
            "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\">function Start(){brwName = "
            "navigator.appName; if (brwName == \"Netscape\" ){window.parent.location=\"" +
                script + "\"} else{window.parent.location=\"" + script + "\"}}</SCRIPT>");
}

TEST(DoorwayValues, NavigationFromTheKeywords) {
  const std::string u = "http://s.test/";
  auto link = [&](const std::string& t) { return "<a href=\"" + u + "\">" + t + "</a>"; };
  struct Case {
    const char* keywords;
    std::vector<std::string> items;
  } cases[] = {
      {"red, green", {"red", "green"}}, {"one,two , three", {"one", "two ", "three"}},
      {"a,b,", {"a", "b", ""}},         {"", {""}},
      {"  lone  ", {"lone"}},
  };
  for (const auto& c : cases) {
    std::string v, h = "|";
    for (const auto& item : c.items) v += link(item) + "<br>", h += " " + link(item) + " |";
    const TNavigation nav = Navigation(c.keywords, u);
    EXPECT_EQ(nav.vertical, v) << c.keywords;
    EXPECT_EQ(nav.horizontal, h) << c.keywords;
    TDoorwayProject p;
    p.title = "t";
    p.keywords = c.keywords;
    p.editorUrl = u;
    EXPECT_EQ(Build("$vnav/$hnav", Defaults(), p), v + "/" + h);
  }
}

TEST(DoorwayValues, RedirectOnlyForExactlyOn) {
  const std::string empty =
      "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\">function Start(){brwName = "
      "navigator.appName; if (brwName == \"Netscape\" ){window.parent.location=\"\"} "
      "else{window.parent.location=\"\"}}</SCRIPT>";
  struct Case {
    const char *java, *url;
    std::string result;
  } cases[] = {
      {"ON", "", empty},
      {"ON", "http://a.test/",
       "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\">function Start(){brwName = "
       "navigator.appName; if (brwName == \"Netscape\" "
       "){window.parent.location=\"http://a.test/\"} "
       "else{window.parent.location=\"http://a.test/\"}}</SCRIPT>"},
      {"on", "http://a.test/", ""},
      {"OFF", "http://a.test/", ""},
      {" ON", "http://a.test/", ""},
      {"", "http://a.test/", ""},
  };
  for (const auto& c : cases) {
    TDoorwaySettings d = Defaults();
    d.java = c.java;
    TDoorwayProject p;
    p.title = "t";
    p.url = c.url;
    p.editorUrl = "http://other.test/";
    EXPECT_EQ(Build("$redirect", d, p), c.result) << c.java << " " << c.url;
    EXPECT_EQ(d.RedirectOn(), !c.result.empty()) << c.java;
  }
}

class DoorwayPageTest : public testing::Test {
 protected:
  DoorwayPageTest() {
    dir.Write("data/metatags.czc",
              "[Tags]\r\nTitle\r\nKeywords\r\n[Title]\r\ntype=NAME\r\n[Keywords]\r\ntype=NAME\r\n");
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\ns.test\r\n");
    dir.Write("data/domains/s.test.zro", "[Session]\r\nCount=1\r\n[List]\r\nIndex\r\n");
    dir.Write("data/domains/projects/s.test/Index.zro",
              "[Index]\r\nurl=http://s.test/\r\n[MetaTags]\r\nTitle=Hello\r\nTitleck=-1\r\n"
              "Keywords=a,b\r\nKeywordsck=-1\r\nCopyright=(c)\r\n");
    dir.Write("data/doorways/templates/template3.html",
              "<head>\n$metatags</head>\n<body bgcolor=\"$pagebg\">$title|$copyright|$hnav</body>");
    state.folder = dir.AppFolder();
    catalogue.Load(state.folder);
    doorway = Defaults();
    dir.Write("data/datam.czc", "");
  }
  test::TempFolder dir;
  TAppState state;
  TDoorwaySettings doorway;
  TMetaCatalogue catalogue;
  TScriptedAnswerer answers;
  TDoorwayPage page{state, doorway, catalogue, answers};
};

TEST_F(DoorwayPageTest, PreviewWritesCrLfLinesAndSaveAsCopiesTheLastPreview) {
  state.currentDomain = "s.test";
  state.currentProjectKey = "Index";
  page.SelectTemplate(2);
  EXPECT_FALSE(page.SaveAsEnabled());
  page.SaveAs(dir.Path("early.html"));
  EXPECT_FALSE(dir.Exists("early.html"));
  page.Preview("http://s.test/");
  const std::string expected =
      "<head>\r\n<TITLE>Hello</TITLE>\r\n<META NAME=\"Keywords\" CONTENT=\"a,b\">\r\n</head>\r\n"
      "<body bgcolor=\"#000000\">Hello|(c)|| <a href=\"http://s.test/\">a</a> | "
      "<a href=\"http://s.test/\">b</a> |</body>\r\n";
  EXPECT_EQ(dir.Read("data/doorways/templates/temp.html"), expected);
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_TRUE(page.SaveAsEnabled());
  doorway.pageBgColor = 0x00FFFFFF;  // Save As keeps the preview, not the options
  page.SaveAs(dir.Path("out.html"));
  EXPECT_EQ(dir.Read("out.html"), expected);
}

TEST_F(DoorwayPageTest, NoTitleShowsMessage176OnceAndStillBuilds) {
  page.SelectTemplate(2);
  page.Preview("");
  ASSERT_EQ(answers.Calls().size(), 1u);
  EXPECT_EQ(answers.Calls()[0].text,
            "Your doorway page is incomplete. You need to create your metatags for the doorway "
            "page to be created properly.");
  EXPECT_EQ(answers.Calls()[0].type, TMsgDlgType::Error);
  EXPECT_EQ(dir.Read("data/doorways/templates/temp.html"),
            "<head>\r\n</head>\r\n<body bgcolor=\"#000000\">||| <a href=\"\"></a> |</body>\r\n");
}

TEST_F(DoorwayPageTest, MissingTemplateStopsThePreviewAndKeepsTheOldOne) {
  dir.Write("data/doorways/templates/temp.html", "old preview");
  page.SelectTemplate(0);
  EXPECT_THROW(page.Preview(""), IoError);
  EXPECT_EQ(dir.Read("data/doorways/templates/temp.html"), "old preview");
  EXPECT_FALSE(page.SaveAsEnabled());
}

TEST_F(DoorwayPageTest, SavePropertiesThenStartUpRestoresEverything) {
  TDoorwaySettings& d = doorway;
  d = {3,          0x00010203,
       0x00A0B0C0, 0x00112233,
       7,          0,
       18,         "Times New Roman",
       0x00FF0000, 9,
       "Verdana",  0x00008000,
       "ON",       "Head line\r\n$title",
       "",         "one\r\n\r\nthree"};
  page.SaveProperties();
  EXPECT_EQ(dir.Read("data/doorcontent.htm"), "");
  EXPECT_EQ(dir.Read("data/doorfooter.htm"), "one\r\n\r\nthree\r\n");
  const std::string ini = dir.Read("dfd.ini");
  EXPECT_NE(ini.find("bordercolor=00010203"), std::string::npos) << ini;

  TSummit summit(dir.AppFolder());
  TScriptedAnswerer startAnswers;
  summit.Start(startAnswers);  // stops later, at the engine tables this folder lacks
  const TDoorwaySettings& r = summit.doorway;
  EXPECT_EQ(r.border, 3);
  EXPECT_EQ(r.borderColor, 0x00010203u);
  EXPECT_EQ(r.pageBgColor, 0x00A0B0C0u);
  EXPECT_EQ(r.tableBgColor, 0x00112233u);
  EXPECT_EQ(r.cellPadding, 7);
  EXPECT_EQ(r.cellSpacing, 0);
  EXPECT_EQ(r.titleSize, 18);
  EXPECT_EQ(r.titleFace, "Times New Roman");
  EXPECT_EQ(r.titleColor, 0x00FF0000u);
  EXPECT_EQ(r.bodySize, 9);
  EXPECT_EQ(r.bodyFace, "Verdana");
  EXPECT_EQ(r.bodyColor, 0x00008000u);
  EXPECT_EQ(r.java, "ON");
  EXPECT_EQ(r.header, d.header);
  EXPECT_EQ(r.content, d.content);
  EXPECT_EQ(r.footer, d.footer);
  EXPECT_EQ(summit.metaCatalogue.Size(), 2u);

  TDoorwaySettings loaded;
  TDoorwayPage::LoadSettings(dir.AppFolder(), loaded);
  EXPECT_EQ(loaded.footer, d.footer);
  EXPECT_EQ(loaded.titleFace, "Times New Roman");
}

TEST_F(DoorwayPageTest, StartUpWithoutFilesGivesTheBuiltInBlocks) {
  TSummit summit(dir.AppFolder());
  TScriptedAnswerer startAnswers;
  summit.Start(startAnswers);
  const TDoorwaySettings builtin = Defaults();
  EXPECT_EQ(summit.doorway.header, "$title");
  EXPECT_EQ(summit.doorway.content, builtin.content);
  EXPECT_EQ(summit.doorway.footer, "$copyright");
  EXPECT_EQ(std::count(builtin.content.begin(), builtin.content.end(), '\n'), 5);
}

}  // namespace
}  // namespace qs
