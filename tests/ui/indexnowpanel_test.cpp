// The Submit page's IndexNow panel: Check for Changes lists the new, changed and deleted pages
// with check boxes, Send Checked sends only the checked ones, and the ledger grid shows every
// answer with its hint, sorts, and exports as CSV.
#include "ui/indexnowpanel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <set>

#include "net/tlstrust.h"
#include "support/loopbacksite.h"
#include "support/peers.h"
#include "support/scriptserver.h"
#include "support/tempfolder.h"
#include "support/testca.h"

namespace qs {
namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

class IndexNowPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    site.SetBody("/a", "page a");
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\n127.0.0.1\r\n");
    dir.Write("data/domains/127.0.0.1.zro", "[Session]\r\nCount=2\r\n[List]\r\nPa\r\nPgone\r\n");
    for (const char* path : {"/a", "/gone"}) {
      const std::string name = std::string("P") + (path + 1);
      dir.Write("data/domains/projects/127.0.0.1/" + name + ".zro",
                "[" + name + "]\r\nurl=" + site.Url(path) + "\r\npassword=" + kKey + "\r\n");
    }
  }
  void TearDown() override { SetExtraCaFile(""); }
  void Click(const char* button) {
    QPushButton* b = panel.Button(button);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Waits until the run the last click started has ended.
  bool Ended() {
    QDeadlineTimer deadline(20000);
    while (!panel.Button("IndexNowCheck")->isEnabled()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
  }
  QString Cell(int row, int column) const {
    const QAbstractItemModel* m = panel.LedgerView()->model();
    return m->data(m->index(row, column)).toString();
  }

  test::TempFolder dir;
  TAppFolder folder = dir.AppFolder();
  test::LoopbackSite site;
  TLanguageTable table;
  TScriptedAnswerer answers;
  TIndexNowPanel panel{folder, table, [] { return std::string("127.0.0.1"); }, answers};
};

TEST_F(IndexNowPanelTest, CheckListsTheChangesAndTheLedgerSortsAndExports) {
  panel.ShowLedger();
  EXPECT_FALSE(panel.Button("IndexNowSend")->isEnabled());
  EXPECT_FALSE(panel.Button("IndexNowExport")->isEnabled());
  Click("IndexNowCheck");
  ASSERT_TRUE(Ended());
  ASSERT_EQ(panel.Changes()->count(), 2);
  std::set<QString> lines;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(panel.Changes()->item(i)->checkState(), Qt::Checked);
    lines.insert(panel.Changes()->item(i)->text());
  }
  EXPECT_EQ(lines, (std::set<QString>{QString::fromStdString("new " + site.Url("/a")),
                                      QString::fromStdString("deleted " + site.Url("/gone"))}));
  EXPECT_EQ(panel.Progress()->value(), 2);
  EXPECT_EQ(panel.Progress()->maximum(), 2);

  // The check kept what it found: the grid shows it, by URL, then by state.
  ASSERT_EQ(panel.LedgerView()->model()->rowCount(), 2);
  EXPECT_EQ(Cell(0, 0).toStdString(), site.Url("/a"));
  EXPECT_EQ(Cell(0, 1), "new");
  panel.LedgerView()->sortByColumn(1, Qt::AscendingOrder);
  EXPECT_EQ(Cell(0, 1), "deleted");

  const std::string csv = dir.Path("ledger.csv");
  panel.pickCsvFile = [&](const QString&, const QString&) { return QString::fromStdString(csv); };
  Click("IndexNowExport");
  const std::string text = dir.Read("ledger.csv");
  EXPECT_EQ(text.rfind("url,state,fingerprint,changed,sent,endpoint,answer,attempts\n", 0), 0u);
  EXPECT_NE(text.find(site.Url("/gone") + ",deleted,"), std::string::npos) << text;

  // Nothing checked, nothing to send.
  for (int i = 0; i < 2; ++i) panel.Changes()->item(i)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(panel.Button("IndexNowSend")->isEnabled());
}

TEST_F(IndexNowPanelTest, SendCheckedSendsOnlyThoseAndTheGridShowsTheAnswerWithItsHint) {
  QS_REQUIRE_PEER(test::SharedCa());
  test::ScriptServer endpoint(
      {{test::Write("HTTP/1.0 403 Forbidden\r\nContent-Length: 0\r\n\r\n"), test::Close()}},
      test::SharedCa().Localhost());
  dir.Write("dfd.ini", "[Security]\r\ncafile=" + test::SharedCa().CaFile() +
                           "\r\n[IndexNow]\r\nendpoints=" + endpoint.TlsBase() + "/indexnow\r\n");
  Click("IndexNowCheck");
  ASSERT_TRUE(Ended());
  ASSERT_EQ(panel.Changes()->count(), 2);
  for (int i = 0; i < 2; ++i) {
    QListWidgetItem* item = panel.Changes()->item(i);
    if (item->data(Qt::UserRole).toString().toStdString() != site.Url("/a"))
      item->setCheckState(Qt::Unchecked);
  }
  Click("IndexNowSend");
  ASSERT_TRUE(Ended());
  ASSERT_EQ(endpoint.Connections(), 1);
  const std::string request = endpoint.Requests()[0];
  const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                      request.substr(request.find("\r\n\r\n") + 4)))
                              .object()
                              .value("urlList")
                              .toArray();
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list.at(0).toString().toStdString(), site.Url("/a"));
  const QString hint = QString::fromStdString(table.Lookup("indexnowhint403"));
  EXPECT_TRUE(panel.Status()->text().contains(hint)) << panel.Status()->text().toStdString();
  panel.LedgerView()->sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(Cell(0, 1), "refused");
  EXPECT_EQ(Cell(0, 5), "403 (" + hint + ")");
}

}  // namespace
}  // namespace qs
