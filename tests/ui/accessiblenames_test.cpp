// Every control a screen reader can reach has a name: walked through QAccessible over every
// page, panel and window of the program, in English and in Spanish.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QWidget>

#include "ui/desktopfixture.h"
#include "ui/helpform.h"
#include "ui/importform.h"
#include "ui/optionsform.h"
#include "ui/wizardforms.h"

namespace qs::test {
namespace {

class AccessibleNamesTest : public DesktopTest {
 protected:
  void SetUp() override {
    dir.Write("data/domains/domains.zro", "[Domains]\r\nCount=1\r\n[List]\r\nsite.com\r\n");
    dir.Write("data/domains/site.com.zro", "[Session]\r\nCount=1\r\n[List]\r\n/a.htm\r\n");
    dir.Write("data/domains/projects/site.com/_a.htm.zro",
              "[_a.htm]\r\nurl=http://site.com/a.htm\r\ntitle=a\r\n");
  }

  // A part of a compound control (the edit of a spin box or of an editable combo box) is
  // named by the control it belongs to.
  static bool PartOfAControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
      if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
        return true;
    return false;
  }

  // The focusable controls under `root` that a screen reader cannot name, each as its class
  // and object name (or its parent's where it has none).
  static QStringList Unnamed(QWidget* root) {
    QStringList unnamed;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
      if (w->window() != root) continue;  // another window (a pop-up list) is walked on its own
      if (!(w->focusPolicy() & Qt::TabFocus) || PartOfAControl(w)) continue;
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
      const QString name = accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
      if (!name.isEmpty() && name != QStringLiteral("...")) continue;
      QString where = w->objectName();
      if (where.isEmpty() && w->parentWidget())
        where = QStringLiteral("in ") + w->parentWidget()->objectName();
      unnamed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + where;
    }
    return unnamed;
  }

  void ExpectEveryControlNamed() {
    for (QWidget* window :
         {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->OptionsForm()),
          static_cast<QWidget*>(form->NewDomainForm()),
          static_cast<QWidget*>(form->NewProjectForm()), static_cast<QWidget*>(form->ImportForm()),
          static_cast<QWidget*>(form->HelpForm())}) {
      const QStringList unnamed = Unnamed(window);
      EXPECT_TRUE(unnamed.isEmpty()) << window->objectName().toStdString() << ":\n  "
                                     << unnamed.join(QStringLiteral("\n  ")).toStdString();
    }
  }
};

TEST_F(AccessibleNamesTest, EveryFocusableControlOfEveryWindowHasANameInBothLanguages) {
  Open();
  // Every page built and shown once, so lists and panels hold what they show.
  for (TPage page : {TPage::Projects, TPage::Submit, TPage::Ranking, TPage::MetaTags,
                     TPage::Doorways, TPage::Reports, TPage::Database})
    form->ShowPage(page);
  {
    SCOPED_TRACE("English");
    ExpectEveryControlNamed();
  }
  QWidget* title = form->findChild<QWidget*>(QStringLiteral("edit_title"));
  ASSERT_NE(title, nullptr);
  const QString englishName = title->accessibleName();
  form->Command("actSpanish")->trigger();
  ASSERT_EQ(Text("lang"), "spanish");
  {
    SCOPED_TRACE("Spanish");
    ExpectEveryControlNamed();
  }
  // The names follow the captions into the other language.
  EXPECT_FALSE(title->accessibleName().isEmpty());
  EXPECT_NE(title->accessibleName(), englishName);
}

}  // namespace
}  // namespace qs::test
