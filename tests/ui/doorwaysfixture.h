// The Doorways page of a main window on a folder with one project.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <string>

#include "store/biginifile.h"
#include "ui/desktopfixture.h"
#include "ui/doorwayspage.h"

namespace qs::test {

class DoorwaysPageTest : public DesktopTest {
 protected:
  void SetUp() override {
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.test\r\n");
    dir.Write("data/domains/site.test.zro", "[Session]\r\nCount=1\r\n[List]\r\nIndex\r\n");
    WriteProject("Title=Red and green apples\r\nTitleck=-1\r\n");
  }
  void TearDown() override { form.reset(); }
  void WriteProject(const std::string& metaTags) {
    dir.Write("data/domains/projects/site.test/Index.zro",
              "[Index]\r\nurl=http://www.site.test/\r\n[MetaTags]\r\n" + metaTags +
                  "Keywords=red,green\r\nDescription=Apples of every colour\r\n");
  }
  TDoorwaysPage& OpenPage(bool realPreview = false) {
    Open();
    form->resize(1280, 860);
    form->show();
    form->Command("actPageOptions")->trigger();
    TDoorwaysPage& page = *form->DoorwaysPage();
    if (!realPreview) page.showPreview = [this](const QString& path) { shown << path; };
    return page;
  }
  std::string Doorway(const char* key) {
    TBigIniFile ini(dir.Path("dfd.ini"));
    std::string value = ini.ReadText("Doorway", key, "(none)");
    ini.Close();
    return value;
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
  QStringList shown;
};

}  // namespace qs::test
