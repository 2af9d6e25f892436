// The Doorways page driven as a user drives it: a template picked from the row of pictures,
// a colour from the colour dialog (a stand-in), the options and the content blocks edited,
// Preview writing the page and showing it, Save As and Save Properties. The real web view is
// tested apart (tests/webengine).
#include "ui/doorwayspage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "store/biginifile.h"
#include "ui/doorwaysfixture.h"

namespace qs::test {
namespace {

TEST_F(DoorwaysPageTest, Template3WithANewBackgroundPreviewSaveAsAndSaveProperties) {
  TDoorwaysPage& page = OpenPage();
  EXPECT_EQ(page.OpenedPanel(), TDoorwayPanel::Options);
  EXPECT_TRUE(page.TemplateButton(0)->isChecked());
  EXPECT_FALSE(page.Button("SaveAs")->isEnabled());
  // The options show the settings: colours as the page gets them, sizes in points.
  EXPECT_EQ(page.ColourButton("PageBgColor")->text(), "#000000");
  EXPECT_EQ(page.ColourButton("BorderColor")->text(), "#C0C0C0");
  EXPECT_EQ(page.ColourButton("TitleColor")->text(), "#FF0000");
  EXPECT_EQ(page.TitleSize()->value(), 14);
  EXPECT_EQ(page.Redirect()->currentText(), "OFF");
  EXPECT_EQ(page.BodyBlock()->document()->blockCount(), 6);

  Click(page.TemplateButton(2));
  EXPECT_TRUE(page.TemplateButton(2)->isChecked());
  QStringList titles;
  page.pickColour = [&](const QColor& current, const QString& title) {
    titles << title;
    EXPECT_EQ(current, QColor(0, 0, 0));
    return QColor(0x12, 0x34, 0x56);
  };
  Click(page.ColourButton("PageBgColor"));
  EXPECT_EQ(titles, QStringList{"Page bgcolor"});
  EXPECT_EQ(page.ColourButton("PageBgColor")->text(), "#123456");
  page.BorderSize()->setValue(3);
  page.BodySize()->setValue(13);
  page.TitleFace()->setEditText("Georgia");
  page.FooterBlock()->setPlainText("(c) $title\nAll rights reserved");

  Click(page.Button("Preview"));
  EXPECT_TRUE(Messages().empty());  // the project has a title
  EXPECT_EQ(page.OpenedPanel(), TDoorwayPanel::Preview);
  const std::string previewFile = dir.Path("data/doorways/templates/temp.html");
  ASSERT_EQ(shown, QStringList{QString::fromStdString(previewFile)});
  const std::string built = dir.Read("data/doorways/templates/temp.html");
  for (const char* part :
       {"background: #123456", "calc(3 * 1px)", "\"Georgia\"", "calc(0.8rem + 3 * 0.1rem)",
        "(c) Red and green apples\r\nAll rights reserved",
        "grid-template-areas: \"head head\" \"main menu\""})
    EXPECT_NE(built.find(part), std::string::npos) << part;
  EXPECT_TRUE(page.Button("SaveAs")->isEnabled());

  page.pickSaveFile = [&](const QString& title, const QString& filter) {
    titles << title;
    EXPECT_TRUE(filter.endsWith(";;All Files (*)")) << filter.toStdString();
    return QString::fromStdString(dir.Path("door.html"));
  };
  Click(page.Button("SaveAs"));
  EXPECT_EQ(titles.back(), "Html Document");
  EXPECT_EQ(dir.Read("door.html"), built);

  Click(page.Button("PreviewAgain"));  // the preview panel's own Preview
  EXPECT_EQ(shown.size(), 2);

  form->Command("actContentEditor")->trigger();
  EXPECT_EQ(page.OpenedPanel(), TDoorwayPanel::Content);
  Click(page.Button("SaveProperties"));
  const std::pair<const char*, const char*> keys[] = {{"border", "3"},
                                                      {"bordercolor", "00C0C0C0"},
                                                      {"pagebgcolor", "00563412"},
                                                      {"tablebgcolor", "00FFFFFF"},
                                                      {"cellpadding", "5"},
                                                      {"cellspacing", "5"},
                                                      {"titlesize", "14"},
                                                      {"titleface", "Georgia"},
                                                      {"titlecolor", "000000FF"},
                                                      {"bodysize", "13"},
                                                      {"bodyface", "Arial"},
                                                      {"bodycolor", "00000000"},
                                                      {"java", "OFF"}};
  for (auto [key, value] : keys) EXPECT_EQ(Doorway(key), value) << key;
  EXPECT_EQ(dir.Read("data/doorheader.htm"), "$title\r\n");
  EXPECT_EQ(dir.Read("data/doorfooter.htm"), "(c) $title\r\nAll rights reserved\r\n");
  const std::string body = dir.Read("data/doorcontent.htm");
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 6) << body;
  EXPECT_EQ(body.rfind("If you are searching", 0), 0u) << body;
}

// The preview does not follow the redirect; the line above it says so while the page holds
// one, in the table's language.
TEST_F(DoorwaysPageTest, ThePreviewSaysSoWhileTheRedirectIsOn) {
  TDoorwaysPage& page = OpenPage();
  const struct {
    const char* redirect;
    bool note;
  } cases[] = {{"ON", true}, {"OFF", false}, {"ON", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirect);
    page.Redirect()->setCurrentText(QString::fromLatin1(c.redirect));
    Click(page.Button("Preview"));
    ASSERT_NE(page.PreviewNote(), nullptr);
    EXPECT_EQ(!page.PreviewNote()->isHidden(), c.note);
  }
  EXPECT_EQ(page.PreviewNote()->text().toStdString(), Text("previewnoredirect"));
  EXPECT_NE(page.PreviewNote()->text().indexOf(QStringLiteral("ON")), -1);
  EXPECT_EQ(shown.size(), 3);
}

TEST_F(DoorwaysPageTest, WithoutATitleMessage176AndThePageIsStillShown) {
  WriteProject("");
  TDoorwaysPage& page = OpenPage();
  page.Redirect()->setCurrentText("ON");
  Click(page.Button("Preview"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], Text("176"));
  EXPECT_EQ(shown.size(), 1);
  EXPECT_NE(dir.Read("data/doorways/templates/temp.html")
                .find("window.parent.location=\"http://www.site.test/\""),
            std::string::npos);
  // A template that cannot be read: the message, no preview, the last preview kept.
  std::filesystem::remove(dir.Path("data/doorways/templates/template2.html"));
  Click(page.TemplateButton(1));
  Click(page.Button("Preview"));
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(shown.size(), 1);
}

// The real web view, offscreen: template 3 as a browser lays it out, with its style sheet.
}  // namespace
}  // namespace qs::test
