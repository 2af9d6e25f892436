// Where the file dialogs open: each in the folder of the file last chosen in it, never in the
// folder the program was started from.
#include "ui/filedialogs.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/tempfolder.h"

namespace qs::test {
namespace {

TEST(DialogFolders, EachDialogOpensWhereItsLastFileWas) {
  TempFolder dir;
  dir.Write("one/a.htm", "");
  dir.Write("two/b.csv", "");
  const QString one = QString::fromStdString(dir.Path("one"));
  const QString two = QString::fromStdString(dir.Path("two"));
  const QString fallback = QString::fromStdString(dir.Root());

  // Nothing chosen yet: the given folder, or the home folder (not the working folder).
  EXPECT_EQ(DialogStartFolder(QStringLiteral("TestOpen")), QDir::homePath());
  EXPECT_EQ(DialogStartFolder(QStringLiteral("TestOpen"), fallback), fallback);

  RememberDialogFile(QStringLiteral("TestOpen"), one + QStringLiteral("/a.htm"));
  RememberDialogFile(QStringLiteral("TestSave"), two + QStringLiteral("/b.csv"));
  EXPECT_EQ(DialogStartFolder(QStringLiteral("TestOpen"), fallback), one);
  EXPECT_EQ(DialogStartFolder(QStringLiteral("TestSave")), two);

  // Cancel (no file) keeps the last folder; a folder since removed gives way to the fallback.
  RememberDialogFile(QStringLiteral("TestOpen"), QString());
  EXPECT_EQ(DialogStartFolder(QStringLiteral("TestOpen")), one);
  QDir(two).removeRecursively();
  EXPECT_EQ(DialogStartFolder(QStringLiteral("TestSave"), fallback), fallback);
}

}  // namespace
}  // namespace qs::test
