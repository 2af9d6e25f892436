#include "indexnow/keyactions.h"

#include <QFileInfo>

#include "base/filesystem.h"
#include "indexnow/indexnowkey.h"
#include "indexnow/sitekeys.h"

namespace qs {

TKeyActions::TKeyActions(const TAppFolder& folder, const TLanguageTable& language)
    : folder_(folder), language_(language) {
  checker_.OnDone = [this](const TKeyFileCheck& result) {
    if (OnChecked)
      OnChecked(result,
                {KeyFileCheckText(result, language_), result.state != TKeyFileState::Found});
  };
}

TKeyGeneration TKeyActions::Generate(
    std::string_view domain, const std::function<bool(const std::vector<std::string>&)>& agree) {
  TKeyGeneration out;
  const TDomainKeys keys = ReadDomainKeys(folder_, domain);
  if (keys.keyless.empty()) {
    out.refusal = language_.Lookup("indexnowallkeyed");
    return out;
  }
  if (agree && !agree(keys.keyless)) return out;
  out.key = GenerateIndexNowKey();
  out.written = WriteKeyIntoKeyless(folder_, domain, out.key);
  return out;
}

TKeyStatus TKeyActions::Save(const std::string& key,
                             const std::function<std::string(const std::string&)>& pickPath) {
  if (std::string problem = IndexNowKeyProblem(key, language_); !problem.empty())
    return {std::move(problem), true};
  const std::string path = pickPath(IndexNowKeyFileName(key));
  if (path.empty()) return {};
  WriteFileAtomically(path, IndexNowKeyFileText(key));
  return {language_.Lookup("indexnowsaved") + " " + path, false};
}

std::string TKeyActions::PathIn(const std::string& target, const std::string& fileName) {
  if (!target.empty() && QFileInfo(QString::fromStdString(target)).isDir())
    return target + (target.back() == '/' ? "" : "/") + fileName;
  return target;
}

TKeyStatus TKeyActions::PrepareCheck(const std::string& key, const std::string& host) {
  prepared_ = false;
  if (std::string problem = IndexNowKeyProblem(key, language_); !problem.empty())
    return {std::move(problem), true};
  if (host.empty()) return {language_.Lookup("indexnownosite"), true};
  proxy_ = TConnectionSettings(folder_).ReadProxy();
  host_ = host;
  key_ = key;
  prepared_ = true;
  return {
      language_.Lookup("indexnowchecking") + " https://" + host + "/" + IndexNowKeyFileName(key),
      false};
}

void TKeyActions::StartCheck() {
  if (!prepared_) return;
  prepared_ = false;
  checker_.Start(host_, key_, proxy_);
}

}  // namespace qs
