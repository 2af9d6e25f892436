#include "projects/naming.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <map>

#include "base/errors.h"
#include "base/text.h"

namespace qs {

TUrlParts SplitUrl(std::string_view url) {
  size_t start = url.find("://");
  start = start == std::string_view::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?", start);
  std::string_view hostPart =
      url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  if (auto at = hostPart.rfind('@'); at != std::string_view::npos) hostPart.remove_prefix(at + 1);
  if (hostPart.starts_with('[')) {
    if (auto close = hostPart.find(']'); close != std::string_view::npos)
      hostPart = hostPart.substr(0, close + 1);
  } else if (auto colon = hostPart.find(':'); colon != std::string_view::npos) {
    hostPart = hostPart.substr(0, colon);
  }
  TUrlParts parts;
  parts.host = std::string(hostPart);
  parts.path = end == std::string_view::npos ? "/" : std::string(url.substr(end));
  return parts;
}

std::string_view UrlProblem(std::string_view url) {
  if (url.empty()) return "urlempty";
  const bool http = url.size() >= 7 && EqualsIgnoreCase(url.substr(0, 7), "http://");
  const bool https = url.size() >= 8 && EqualsIgnoreCase(url.substr(0, 8), "https://");
  if (!http && !https) return "urlscheme";
  const std::string host = SplitUrl(url).host;
  if (host.empty()) return "urlnohost";
  for (char c : host)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return "urlnohost";
  return {};
}

std::string WithDefaultScheme(std::string_view url) {
  if (url.find("://") != std::string_view::npos) return std::string(url);
  const std::string_view host = url.substr(0, url.find_first_of("/?"));
  // A host name: labels of letters, digits and "-" (or bytes of a name outside ASCII)
  // joined by dots, at least two of them.
  bool hasDot = false;
  char previous = '.';
  for (char c : host) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '.') {
      if (previous == '.') return std::string(url);
      hasDot = true;
    } else if (!(b >= 0x80 || c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                 (c >= 'A' && c <= 'Z'))) {
      return std::string(url);
    }
    previous = c;
  }
  if (!hasDot || previous == '.') return std::string(url);
  return "http://" + std::string(url);
}

std::string HostNameForm(std::string_view host) {
  std::string lowered(host);
  for (char& c : lowered) c = AsciiLower(c);
  if (lowered.size() > 1 && lowered.back() == '.') lowered.pop_back();
  if (lowered.empty() || lowered.front() == '[') return lowered;
  const bool ascii = std::none_of(lowered.begin(), lowered.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Plain ASCII names are their own form; punycode labels are read as the names they encode.
  if (ascii && lowered.find("xn--") == std::string::npos) return lowered;
  const QByteArray ace = QUrl::toAce(QString::fromStdString(lowered));
  if (ace.isEmpty()) return lowered;
  // Every name the user's own site has, whatever its top-level domain: Qt otherwise keeps
  // punycode for domains outside its list of registries that vet their names.
  const QString unicode = QUrl::fromAce(ace, QUrl::IgnoreIDNWhitelist);
  return unicode.isEmpty() ? lowered : unicode.toStdString();
}

std::string DomainNameOf(std::string_view url) {
  std::string host = HostNameForm(SplitUrl(url).host);
  if (host.starts_with("www.")) host.erase(0, 4);
  return host;
}

namespace {
// What two spellings of one host have in common.
std::string DomainKey(std::string_view name) {
  std::string key = HostNameForm(name);
  if (key.starts_with("www.")) key.erase(0, 4);
  return key;
}
}  // namespace

bool SameDomain(std::string_view a, std::string_view b) {
  return a == b || DomainKey(a) == DomainKey(b);
}

int IndexOfSameDomain(const std::vector<std::string>& domains, std::string_view domain) {
  auto exact = std::find(domains.begin(), domains.end(), domain);
  if (exact != domains.end()) return static_cast<int>(exact - domains.begin());
  const std::string key = DomainKey(domain);
  for (size_t i = 0; i < domains.size(); ++i)
    if (DomainKey(domains[i]) == key) return static_cast<int>(i);
  return -1;
}

std::vector<std::vector<std::string>> SameHostGroups(const std::vector<std::string>& domains) {
  std::vector<std::vector<std::string>> groups;
  std::map<std::string, size_t> groupOf;
  for (const std::string& domain : domains) {
    auto [at, added] = groupOf.try_emplace(DomainKey(domain), groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(domain);
  }
  std::erase_if(groups, [](const auto& group) { return group.size() < 2; });
  return groups;
}

bool IsIpv6Literal(std::string_view domain) {
  return !domain.empty() && domain.front() == '[';
}

std::string ListedNameOf(std::string_view url) {
  std::string path = SplitUrl(url).path;
  if (path.empty() || path == "/") return "Index";
  if (auto q = path.find('?'); q != std::string::npos) path.resize(q);
  return path;
}

std::string ProjectKeyOf(std::string_view listedName) {
  return ReplaceAll(listedName, "/", "_");
}

std::string ListedNameOfKey(std::string_view projectKey) {
  return ReplaceAll(projectKey, "_", "/");
}

std::string NameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return "the name \"" + std::string(name) + "\" names a folder";
  if (name.size() > kMaxNameBytes) return "the name is longer than 240 characters";
  for (char c : name) {
    auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return "the name holds a \"" + std::string(1, c) + "\"";
    if (b < 0x20 || b == 0x7F) return "the name holds a control character";
  }
  if (name.front() == '[' && name.back() == ']') return "the name is written like a section header";
  return {};
}

namespace {
void Check(std::string_view what, std::string_view name) {
  std::string problem = NameProblem(name);
  if (!problem.empty())
    throw NameError("The " + std::string(what) + " \"" + std::string(name) +
                    "\" cannot be used as a file name: " + problem + ".");
}
}  // namespace

void CheckDomainName(std::string_view domain) {
  Check("domain name", domain);
}
void CheckProjectKey(std::string_view projectKey) {
  Check("project name", projectKey);
}

}  // namespace qs
