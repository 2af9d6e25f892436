// The doorway preview in Qt WebEngine, that is Chromium in the test process: an executable of
// its own, so that no other test pays for loading it.
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "ui/doorwaysfixture.h"

namespace qs::test {
namespace {

// Qt WebEngine runs Chromium inside the test process, whose own code AddressSanitizer reports
// (a delete of a mismatched size, singletons kept to the end): in a sanitizer build this test
// runs as a ctest entry of its own with those two checks off (tests/CMakeLists.txt).
class DoorwayPreviewTest : public DoorwaysPageTest {};

TEST_F(DoorwayPreviewTest, RendersTemplate3WithItsStyleSheet) {
#if defined(__SANITIZE_ADDRESS__)
  if (qgetenv("QS_WEBENGINE_TEST") != "1")
    GTEST_SKIP() << "runs as its own ctest entry, where Chromium's own reports are off";
#endif
  TDoorwaysPage& page = OpenPage(true);
  EXPECT_EQ(page.PreviewView(), nullptr);  // no web engine before the first preview
  Click(page.TemplateButton(2));
  page.pickColour = [](const QColor&, const QString&) { return QColor(0x12, 0x34, 0x56); };
  Click(page.ColourButton("PageBgColor"));
  Click(page.Button("Preview"));
  auto* view = qobject_cast<QWebEngineView*>(page.PreviewView());
  ASSERT_NE(view, nullptr);
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
    loaded = ok;
    loop.quit();
  });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(
      view->url(),
      QUrl::fromLocalFile(QString::fromStdString(dir.Path("data/doorways/templates/temp.html"))));
  // What the style sheet gives the rendered elements.
  QVariant rendered;
  view->page()->runJavaScript(
      "JSON.stringify([getComputedStyle(document.body).backgroundColor,"
      " getComputedStyle(document.querySelector('.page')).display,"
      " document.querySelectorAll('title').length, document.title,"
      " document.querySelector('nav').getBoundingClientRect().left >"
      " document.querySelector('main').getBoundingClientRect().right])",
      [&](const QVariant& v) {
        rendered = v;
        loop.quit();
      });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(rendered.toString(), R"js(["rgb(18, 52, 86)","grid",1,"Red and green apples",true])js");
}

// With the redirect on, the page's script sends the window to the project's site as soon as
// it is loaded; the preview stays on the page (no browser error page) and says so above.
TEST_F(DoorwayPreviewTest, WithTheRedirectOnThePageStaysShown) {
#if defined(__SANITIZE_ADDRESS__)
  if (qgetenv("QS_WEBENGINE_TEST") != "1")
    GTEST_SKIP() << "runs as its own ctest entry, where Chromium's own reports are off";
#endif
  TDoorwaysPage& page = OpenPage(true);
  page.Redirect()->setCurrentText(QStringLiteral("ON"));
  Click(page.Button("Preview"));
  EXPECT_FALSE(page.PreviewNote()->isHidden());
  auto* view = qobject_cast<QWebEngineView*>(page.PreviewView());
  ASSERT_NE(view, nullptr);
  // The redirect runs on the page's load event (the refused navigation may report the load
  // as cut short); once loaded, run it again, then give a navigation the time to end.
  QEventLoop loop;
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
  loop.exec();
  view->page()->runJavaScript("Start()", [&](const QVariant&) { loop.quit(); });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  QTimer::singleShot(2000, &loop, &QEventLoop::quit);
  loop.exec();
  QVariant shownPage;
  view->page()->runJavaScript("document.title + '|' + location.protocol", [&](const QVariant& v) {
    shownPage = v;
    loop.quit();
  });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(shownPage.toString(), QStringLiteral("Red and green apples|file:"));
  EXPECT_EQ(
      view->url(),
      QUrl::fromLocalFile(QString::fromStdString(dir.Path("data/doorways/templates/temp.html"))));
}

}  // namespace
}  // namespace qs::test
