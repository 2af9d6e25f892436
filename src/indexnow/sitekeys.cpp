#include "indexnow/sitekeys.h"

#include <QDateTime>
#include <QFileInfo>

#include "engines/enginefields.h"
#include "indexnow/indexnowcheck.h"
#include "projects/domainstore.h"
#include "projects/naming.h"
#include "store/sdfdataset.h"

namespace qs {

TDomainKeys ReadDomainKeys(const TAppFolder& folder, std::string_view domain) {
  const TDomainStore store(folder);
  TDomainKeys out;
  std::string firstHost;
  for (const std::string& listed : store.ReadProjectList(domain)) {
    const std::string key = ProjectKeyOf(listed);
    const std::string password = store.ReadProjectValue(domain, key, key, "password", "");
    const std::string host = SiteHostOf(store.ReadProjectValue(domain, key, key, "url", ""));
    if (firstHost.empty()) firstHost = host;
    if (password.empty()) {
      out.keyless.push_back(listed);
    } else if (out.key.empty()) {
      out.key = password;
      out.host = host;
    } else if (password != out.key) {
      out.otherKey.push_back(listed);
    }
  }
  if (out.host.empty()) out.host = firstHost;
  return out;
}

std::vector<std::string> WriteKeyIntoKeyless(const TAppFolder& folder, std::string_view domain,
                                             std::string_view key) {
  const TDomainStore store(folder);
  std::vector<std::string> written;
  for (const std::string& listed : store.ReadProjectList(domain)) {
    const std::string projectKey = ProjectKeyOf(listed);
    // Read again just before the write: another window or command may have set it.
    if (!store.ReadProjectValue(domain, projectKey, projectKey, "password", "").empty()) continue;
    store.WriteProjectValue(domain, projectKey, projectKey, "password", key);
    written.push_back(listed);
  }
  return written;
}

bool TKeyFieldUse::SendsKeys(const std::string& tablePath) {
  const QFileInfo info(QString::fromStdString(tablePath));
  if (!info.isFile()) return false;
  TSeen now;
  now.size = info.size();
  now.modified = info.lastModified().toMSecsSinceEpoch();
  auto it = seen_.find(tablePath);
  if (it != seen_.end() && it->second.size == now.size && it->second.modified == now.modified)
    return it->second.sends;
  TSdfDataSet table;
  table.SetFileName(tablePath);
  table.SetReadOnly(true);
  table.SetDelimiter(',');
  table.SetFirstLineAsSchema(false);
  table.SetSchema(EngineSchema());
  table.Open();
  const int password = table.FieldIndex("password");
  for (table.First(); password >= 0 && !table.Eof(); table.Next()) {
    if (!table.Fields(password).AsString().empty()) {
      now.sends = true;
      break;
    }
  }
  table.Close();
  seen_[tablePath] = now;
  return now.sends;
}

}  // namespace qs
