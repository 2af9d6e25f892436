#include "ui/sitemapwrite.h"

#include <QFileDialog>

#include "spider/domainsitemap.h"
#include "ui/uierrors.h"

namespace qs {

TPickSitemapFile SitemapFileDialog(QWidget* parent) {
  return [parent](const QString& title, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, title, suggested,
                                        QStringLiteral("XML (*.xml);;* (*)"));
  };
}

void WriteSitemapOfDomain(const TAppFolder& folder, const std::string& domain,
                          const TLanguageTable& language, IDialogs& dialogs,
                          const TPickSitemapFile& pick) {
  if (domain.empty()) return;
  Guarded(dialogs, [&] {
    const QString title =
        QString::fromStdString(language.Lookup("smwritemenu")).remove(QStringLiteral("..."));
    const QString path = pick(title, QString::fromStdString(DefaultSitemapPath(folder, domain)));
    if (path.isEmpty()) return;
    const TDomainSitemap written = WriteDomainSitemap(folder, domain, path.toStdString());
    std::string text;
    for (const std::string& file : written.files)
      text += language.Lookup("smwritten") + " " + file + "\n";
    if (written.leftOut)
      text += language.Lookup("smleftout") + " " + std::to_string(written.leftOut) + "\n";
    text.pop_back();
    dialogs.Message(text, TMsgDlgType::Information);
  });
}

}  // namespace qs
