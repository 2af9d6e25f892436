// How domains and projects are named, and which names may become file names.
//
// Domain name: the host of the site's URL without a leading "www.". Listed name: the path of
// a project's URL cut before any "?", or "Index" for the site root. ProjectKey: the listed
// name with every "/" replaced by "_"; the base name of the project's files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct TUrlParts {
  std::string host;  // without user part and port
  std::string path;  // from the "/" or "?" after the host part on; "/" when nothing follows
};

// The host part is the text after "://" (from the start when there is none) up to the first
// "/" or "?"; in it, text up to the last "@" is a user part and a ":" starts a port, except
// inside the brackets of an IPv6 literal ("[::1]:8080": host "[::1]").
TUrlParts SplitUrl(std::string_view url);

// Why a project's URL cannot be submitted, as the language key of the reason: "urlempty",
// "urlscheme" (it does not start with http:// or https://, in any letter case) or
// "urlnohost" (nothing, or a text with blanks, where the host goes). Empty when it can.
std::string_view UrlProblem(std::string_view url);
// A URL typed as a bare host name, possibly with a path ("example.com",
// "www.example.com/page.htm"), with "http://" in front; any other text as it is.
std::string WithDefaultScheme(std::string_view url);

// One host, one domain. A host name is kept in one form: ASCII letters in lower case, and an
// international name in Unicode as its IDNA mapping gives it (the form the user reads: a
// name typed in capitals, in another normalisation or as punycode "xn--" comes out the
// same). Unicode rather than punycode, so that lists, folders and messages show the name as
// the user knows it and no front end converts it. A host that the mapping refuses keeps its
// bytes with ASCII letters in lower case. An IPv6 literal keeps its brackets ("[::1]"); no
// domain can be named so (DomainProblem says why). One dot at the end (a fully qualified
// name) is dropped.
std::string HostNameForm(std::string_view host);
// The host of the URL in its one form, without a leading "www.".
std::string DomainNameOf(std::string_view url);
// Whether two domain names name one host. Lists written before hosts had one form may hold
// several spellings of one host, each with its own folder; each is read as it stands.
bool SameDomain(std::string_view a, std::string_view b);
// The entry of `domains` for the host of `domain`: `domain` itself if it is listed, else the
// first spelling of its host, else -1.
int IndexOfSameDomain(const std::vector<std::string>& domains, std::string_view domain);
// The entries that name one host, each group in list order; only hosts listed more than once.
std::vector<std::vector<std::string>> SameHostGroups(const std::vector<std::string>& domains);
// Whether the domain name is an IPv6 literal ("[...]").
bool IsIpv6Literal(std::string_view domain);
std::string ListedNameOf(std::string_view url);
std::string ProjectKeyOf(std::string_view listedName);
// The way back from a ProjectKey (schedule entries): every "_" becomes "/". Exact only for
// listed names without "_"; ProjectKeyOf() of the result always gives the key back.
std::string ListedNameOfKey(std::string_view projectKey);

// Names become file and folder names inside the application folder. Refused, with a
// NameError that says why: an empty name, "." and "..", a name holding "/", "\", NUL or any
// other control character, a name that would read back as a section header ("[...]"), and a
// name longer than kMaxNameBytes (the files made from it must fit the file system's limit).
inline constexpr size_t kMaxNameBytes = 240;
void CheckDomainName(std::string_view domain);
void CheckProjectKey(std::string_view projectKey);
// The reason a name is refused, or an empty text when it may be used.
std::string NameProblem(std::string_view name);

}  // namespace qs
