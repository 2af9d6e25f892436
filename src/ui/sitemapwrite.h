// Projects > Domains > Write Sitemap...: asks where, writes the domain's sitemap and says
// which files were written.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "base/appfolder.h"
#include "base/dialogs.h"
#include "base/langtable.h"

class QWidget;

namespace qs {

// (title, suggested path) -> the chosen path, or an empty text for Cancel.
using TPickSitemapFile = std::function<QString(const QString& title, const QString& suggested)>;

// A save dialog for XML files starting at the suggested path.
TPickSitemapFile SitemapFileDialog(QWidget* parent);

// Writes the sitemap of `domain` where `pick` says; nothing without a domain or on Cancel.
// The files written, or the failure, are shown through `dialogs`.
void WriteSitemapOfDomain(const TAppFolder& folder, const std::string& domain,
                          const TLanguageTable& language, IDialogs& dialogs,
                          const TPickSitemapFile& pick);

}  // namespace qs
