// The Options window over the settings file: ranges, Apply, the check boxes written when
// clicked, and the proxy choice emptying the stored proxy.
#include "ui/optionsform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "net/tlstrust.h"
#include "support/tempfolder.h"
#include "support/testcertificate.h"

namespace qs {
namespace {

class OptionsFormTest : public ::testing::Test {
 protected:
  void Create() {
    settings = std::make_unique<TConnectionSettings>(dir.AppFolder());
    form = std::make_unique<TOptionsForm>(*settings, answers);
    form->ReadSettings();
    settings->ReadProxy();
    form->ShowProxyPanel();
  }
  template <class W>
  W* Child(const char* name) {
    return form->findChild<W*>(QString::fromLatin1(name));
  }
  QPushButton* ApplyOn(int panel) {
    form->OpenPanel(static_cast<TOptionsPanel>(panel));
    for (QPushButton* b : form->findChildren<QPushButton*>(QStringLiteral("Apply")))
      if (b->isVisible()) return b;
    return nullptr;
  }

  test::TempFolder dir;
  TScriptedAnswerer answers;
  std::unique_ptr<TConnectionSettings> settings;
  std::unique_ptr<TOptionsForm> form;
};

TEST_F(OptionsFormTest, StoredValuesAreBroughtIntoRangeAndOnlyApplyStoresThem) {
  dir.Write("dfd.ini", "[Application]\r\ntimeout=200\r\nports=0\r\n");
  Create();
  EXPECT_EQ(form->TimeoutField()->value(), 120);
  EXPECT_EQ(form->PortsField()->value(), 1);
  form->PortsField()->setValue(12);
  EXPECT_EQ(settings->Ports().Value(), 12);  // the run uses the typed value at once
  EXPECT_EQ(dir.Read("dfd.ini").find("ports=12"), std::string::npos);
  ApplyOn(1)->click();
  EXPECT_NE(dir.Read("dfd.ini").find("ports=12"), std::string::npos) << dir.Read("dfd.ini");
  EXPECT_NE(dir.Read("dfd.ini").find("timeout=120"), std::string::npos);
}

TEST_F(OptionsFormTest, TypedNumbersAreBroughtIntoTheRangeWhenTheFieldIsLeft) {
  dir.Write("dfd.ini", "[Application]\r\ntimeout=60\r\nports=5\r\n");
  Create();
  const struct {
    const char* field;
    const char* typed;
    int shown;  // after leaving the field, and what the run uses
  } cases[] = {
      {"Timeout", "200", 120}, {"Timeout", "999", 120}, {"Timeout", "45", 45}, {"Timeout", "5", 30},
      {"Timeout", "", 30},     {"Ports", "30", 25},     {"Ports", "10", 10},   {"Ports", "0", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    QSpinBox* box = std::string(c.field) == "Timeout" ? form->TimeoutField() : form->PortsField();
    const TNumberField& field =
        std::string(c.field) == "Timeout" ? settings->Timeout() : settings->Ports();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    EXPECT_EQ(field.Value(), c.shown);     // the run uses the typed value at once, in range
    QTest::keyClick(box, Qt::Key_Return);  // leaving the field
    EXPECT_EQ(box->value(), c.shown);
    EXPECT_EQ(box->text().toInt(), c.shown);
    EXPECT_EQ(field.Value(), c.shown);
  }
  ApplyOn(1)->click();
  EXPECT_NE(dir.Read("dfd.ini").find("ports=1\r\n"), std::string::npos) << dir.Read("dfd.ini");
  EXPECT_NE(dir.Read("dfd.ini").find("timeout=30\r\n"), std::string::npos) << dir.Read("dfd.ini");
}

TEST_F(OptionsFormTest, DialupBoxesAreWrittenWhenClicked) {
  Create();
  Child<QCheckBox>("OnDemand")->click();
  EXPECT_NE(dir.Read("dfd.ini").find("OnDemand=1"), std::string::npos) << dir.Read("dfd.ini");
  Child<QCheckBox>("HangUp")->click();
  Child<QCheckBox>("OnDemand")->click();
  const std::string ini = dir.Read("dfd.ini");
  EXPECT_NE(ini.find("OnDemand=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("HangUp=1"), std::string::npos) << ini;
}

TEST_F(OptionsFormTest, ApplyWithoutTheProxyChoiceEmptiesTheStoredProxy) {
  Create();
  std::vector<TProxyValues> applied;
  form->OnProxyApplied = [&](const TProxyValues& v) { applied.push_back(v); };
  Child<QRadioButton>("behindProxy")->click();
  QTest::keyClicks(Child<QLineEdit>("ProxyHost"), QStringLiteral("proxy.lan"));
  QTest::keyClicks(Child<QLineEdit>("ProxyPort"), QStringLiteral("3128"));
  QTest::keyClicks(Child<QLineEdit>("ProxyPassword"), QStringLiteral("a=b"));
  ApplyOn(0)->click();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], (TProxyValues{"proxy.lan", "3128", "", "a=b"}));

  Child<QRadioButton>("notBehindProxy")->click();
  ApplyOn(0)->click();
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[1], TProxyValues{});
  // Read again with the proxy off, the fields are empty; the next Apply stores them so.
  EXPECT_EQ(Child<QLineEdit>("ProxyHost")->text(), QString());
  EXPECT_NE(dir.Read("dfd.ini").find("KeyProxy=0"), std::string::npos) << dir.Read("dfd.ini");
  ApplyOn(0)->click();
  EXPECT_EQ(dir.Read("dfd.ini").find("proxy.lan"), std::string::npos) << dir.Read("dfd.ini");
}

TEST_F(OptionsFormTest, TheTrustedCertificatesFileIsChosenAppliedAndTakenByEveryClient) {
  dir.Write("dfd.ini", "[Security]\r\ncafile=/etc/old.pem\r\n");
  Create();
  auto* field = Child<QLineEdit>("CaFile");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), QStringLiteral("/etc/old.pem"));
  EXPECT_EQ(ExtraCaFile(), "/etc/old.pem");
  std::vector<std::string> offered;
  std::string choice = "";  // cancelled: the field keeps its text
  form->BrowseCaFile = [&](const std::string& current) {
    offered.push_back(current);
    return choice;
  };
  form->OpenPanel(TOptionsPanel::Proxy);
  Child<QPushButton>("BrowseCaFile")->click();
  EXPECT_EQ(field->text(), QStringLiteral("/etc/old.pem"));
  dir.Write("company-ca.pem", test::kPemCertificate);
  choice = dir.Path("company-ca.pem");
  Child<QPushButton>("BrowseCaFile")->click();
  EXPECT_EQ(offered, (std::vector<std::string>{"/etc/old.pem", "/etc/old.pem"}));
  EXPECT_EQ(field->text(), QString::fromStdString(choice));
  // Only Apply stores it, with the proxy; from then on every client trusts it.
  EXPECT_EQ(dir.Read("dfd.ini").find("company-ca"), std::string::npos);
  ApplyOn(0)->click();
  EXPECT_TRUE(answers.Calls().empty());
  EXPECT_NE(dir.Read("dfd.ini").find("[Security]\r\ncafile=" + choice + "\r\n"), std::string::npos)
      << dir.Read("dfd.ini");
  EXPECT_EQ(ExtraCaFile(), choice);
  SetExtraCaFile("");
}

// The certificates file dialog opens beside the file the field names, else where a file was last
// chosen in it, else in the home folder: never in the folder the program was started from.
TEST_F(OptionsFormTest, TheCertificatesFileDialogOpensBesideItsFileOrAtHome) {
  dir.Write("started/.keep", "");
  dir.Write("certs/ca.pem", test::kPemCertificate);
  dir.Write("other/b.pem", test::kPemCertificate);
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.Path("started"))));
  Create();
  form->OpenPanel(TOptionsPanel::Proxy);
  // The folder the dialog shows, and `pick` chosen in it (an empty text cancels).
  auto opensIn = [&](const std::string& current, const QString& pick = {}) {
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        shown = dialog->directory().absolutePath();
        if (pick.isEmpty()) {
          dialog->reject();
        } else {
          dialog->selectFile(pick);
          QMetaObject::invokeMethod(dialog, "accept");  // a protected slot
        }
      }
    });
    poll.start(10);
    form->BrowseCaFile(current);
    return shown.toStdString();
  };
  EXPECT_EQ(opensIn(""), QDir::homePath().toStdString());
  EXPECT_EQ(opensIn(dir.Path("certs/ca.pem")), dir.Path("certs"));
  opensIn(dir.Path("other/b.pem"), QString::fromStdString(dir.Path("other/b.pem")));
  EXPECT_EQ(opensIn(""), dir.Path("other"));
  QDir::setCurrent(before);
}

// Apply refuses what cannot work with a message that names it, stores nothing and tells the
// clients nothing; the fields keep what was typed. Put right, the same Apply stores it.
// A panel opened by a menu command has the keyboard at its first control, not on its tab,
// so that the arrows change the value shown there (the language, say).
TEST_F(OptionsFormTest, APanelOpenedByACommandHasTheKeyboardAtItsFirstControl) {
  Create();
  auto* tabs = form->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  for (TOptionsPanel panel :
       {TOptionsPanel::Proxy, TOptionsPanel::TimeoutsPorts, TOptionsPanel::Dialup,
        TOptionsPanel::Language, TOptionsPanel::RankKeys}) {
    form->OpenPanel(panel);
    QWidget* focus = form->focusWidget();
    ASSERT_NE(focus, nullptr) << int(panel);
    EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(focus)) << int(panel);
  }
  form->OpenPanel(TOptionsPanel::Language);
  EXPECT_EQ(form->focusWidget()->objectName(), QStringLiteral("Language"));
}

TEST_F(OptionsFormTest, ApplyRefusesAPortOutOfRangeAndAFileWithoutCertificates) {
  dir.Write("dfd.ini", "[Proxy]\r\nKeyProxy=0\r\n");
  dir.Write("notes.pem", "no certificate here\n");
  Create();
  std::vector<TProxyValues> applied;
  form->OnProxyApplied = [&](const TProxyValues& v) { applied.push_back(v); };
  const std::string before = dir.Read("dfd.ini");
  Child<QRadioButton>("behindProxy")->click();
  QTest::keyClicks(Child<QLineEdit>("ProxyHost"), QStringLiteral("proxy.lan"));
  QTest::keyClicks(Child<QLineEdit>("ProxyPort"), QStringLiteral("70000"));
  const struct {
    const char *port, *caFile, *message;
  } refused[] = {
      {"70000", "",
       "Nothing was stored: the proxy port must be a whole number from 1 to 65535, not 70000"},
      {"3128", "missing.pem", "Nothing was stored: the trusted certificates file does not exist: "},
      {"3128", "notes.pem",
       "Nothing was stored: there is no certificate (PEM, \"-----BEGIN CERTIFICATE-----\") in "
       "the trusted certificates file "},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.message);
    const std::string caFile = *r.caFile ? dir.Path(r.caFile) : "";
    Child<QLineEdit>("ProxyPort")->setText(QString::fromLatin1(r.port));
    Child<QLineEdit>("CaFile")->setText(QString::fromStdString(caFile));
    const size_t shown = answers.Calls().size();
    ApplyOn(0)->click();
    ASSERT_EQ(answers.Calls().size(), shown + 1);
    EXPECT_EQ(answers.Calls().back().text, r.message + caFile);
    EXPECT_EQ(answers.Calls().back().type, TMsgDlgType::Error);
    EXPECT_EQ(dir.Read("dfd.ini"), before);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(Child<QLineEdit>("ProxyPort")->text(), QString::fromLatin1(r.port));
    EXPECT_EQ(Child<QLineEdit>("CaFile")->text(), QString::fromStdString(caFile));
  }
  Child<QLineEdit>("CaFile")->clear();
  const size_t shown = answers.Calls().size();
  ApplyOn(0)->click();
  EXPECT_EQ(answers.Calls().size(), shown);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], (TProxyValues{"proxy.lan", "3128", "", ""}));
  EXPECT_NE(dir.Read("dfd.ini").find("ProxyPort=3128"), std::string::npos) << dir.Read("dfd.ini");
}

}  // namespace
}  // namespace qs
