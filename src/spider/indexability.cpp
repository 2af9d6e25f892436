#include "spider/indexability.h"

#include <QUrl>

#include "spider/pagescan.h"

namespace qs {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Crawlers whose named robots directives this program takes as its own: the engines it
// submits to, and itself.
bool OurCrawler(std::string_view name) {
  const std::string n = LowerCopy(Trim(name));
  return n == "robots" || n == "googlebot" || n == "bingbot" || n == "quorvexsummit";
}

// Directives that carry a value after ":"; any other word before a ":" names a crawler.
bool DirectiveWithValue(std::string_view word) {
  const std::string w = LowerCopy(Trim(word));
  return w == "unavailable_after" || w == "max-snippet" || w == "max-image-preview" ||
         w == "max-video-preview";
}

// True when an X-Robots-Tag value keeps the page out: "noindex", or "googlebot: noindex";
// a value for a crawler other than ours says nothing about us.
bool HeaderSaysNoindex(std::string_view value) {
  value = Trim(value);
  const size_t colon = value.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view word = value.substr(0, colon);
    if (word.find(',') == std::string_view::npos && !DirectiveWithValue(word)) {
      if (!OurCrawler(word)) return false;
      value = value.substr(colon + 1);
    }
  }
  return DirectivesSayNoindex(value);
}

// `url` in one form for comparing two addresses of a page: no fragment, dot segments
// resolved, scheme and host in lower case, no default port.
QString ComparableUrl(const QUrl& url) {
  QUrl u = url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
  if ((u.scheme() == "http" && u.port() == 80) || (u.scheme() == "https" && u.port() == 443))
    u.setPort(-1);
  if (u.path().isEmpty()) u.setPath("/");
  return u.toString(QUrl::FullyEncoded);
}

}  // namespace

std::optional<std::string> TagAttribute(std::string_view tag, std::string_view name) {
  size_t i = 0;
  // Past "<" and the tag's name.
  if (i < tag.size() && tag[i] == '<') ++i;
  while (i < tag.size() && !Blank(tag[i]) && tag[i] != '>' && tag[i] != '/') ++i;
  while (i < tag.size()) {
    while (i < tag.size() && (Blank(tag[i]) || tag[i] == '/')) ++i;
    if (i >= tag.size() || tag[i] == '>') break;
    const size_t nameStart = i;
    while (i < tag.size() && !Blank(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/') ++i;
    const std::string attribute = LowerCopy(tag.substr(nameStart, i - nameStart));
    while (i < tag.size() && Blank(tag[i])) ++i;
    std::string_view value;
    if (i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && Blank(tag[i])) ++i;
      if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        const char quote = tag[i++];
        size_t end = tag.find(quote, i);
        // The tag was cut at its first ">": a value holding one runs to the tag's end.
        if (end == std::string_view::npos) end = tag.size() - (tag.back() == '>' ? 1 : 0);
        value = tag.substr(i, end - i);
        i = end + 1;
      } else {
        const size_t start = i;
        while (i < tag.size() && !Blank(tag[i]) && tag[i] != '>') ++i;
        value = tag.substr(start, i - start);
      }
    }
    if (attribute == name) return std::string(value);
  }
  return std::nullopt;
}

bool DirectivesSayNoindex(std::string_view directives) {
  size_t pos = 0;
  while (pos <= directives.size()) {
    size_t comma = directives.find(',', pos);
    if (comma == std::string_view::npos) comma = directives.size();
    const std::string word = LowerCopy(Trim(directives.substr(pos, comma - pos)));
    if (word == "noindex" || word == "none") return true;
    pos = comma + 1;
  }
  return false;
}

TIndexability PageIndexability(const TPageAnswer& answer) {
  if (!answer.relocation.empty()) return {TIndexBlock::Relocated, std::string(answer.relocation)};
  if (answer.statusCode != 200) return {TIndexBlock::Status, std::to_string(answer.statusCode)};
  if (answer.header) {
    for (const std::string& line : *answer.header) {
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      if (LowerCopy(Trim(std::string_view(line).substr(0, colon))) != "x-robots-tag") continue;
      if (HeaderSaysNoindex(std::string_view(line).substr(colon + 1)))
        return {TIndexBlock::NoindexHeader, std::string(Trim(std::string_view(line)))};
    }
  }
  TIndexability result;
  ForEachTag(answer.page, "<meta", [&](std::string_view tag) {
    if (!result.Indexable()) return;
    const std::optional<std::string> name = TagAttribute(tag, "name");
    if (!name || !OurCrawler(*name)) return;
    if (const auto content = TagAttribute(tag, "content");
        content && DirectivesSayNoindex(*content))
      result = {TIndexBlock::NoindexMeta, LowerCopy(Trim(*name))};
  });
  if (!result.Indexable()) return result;
  const QUrl page(QString::fromStdString(std::string(answer.url)));
  ForEachTag(answer.page, "<link", [&](std::string_view tag) {
    if (!result.Indexable()) return;
    const std::optional<std::string> rel = TagAttribute(tag, "rel");
    if (!rel) return;
    bool canonical = false;
    size_t pos = 0;
    const std::string rels = LowerCopy(*rel);
    while (!canonical && pos < rels.size()) {
      while (pos < rels.size() && Blank(rels[pos])) ++pos;
      size_t end = pos;
      while (end < rels.size() && !Blank(rels[end])) ++end;
      canonical = rels.compare(pos, end - pos, "canonical") == 0;
      pos = end;
    }
    const std::optional<std::string> href = TagAttribute(tag, "href");
    if (!canonical || !href || Trim(*href).empty()) return;
    const QUrl target = page.resolved(QUrl(QString::fromStdString(std::string(Trim(*href)))));
    if (!target.isValid() || ComparableUrl(target) == ComparableUrl(page)) return;
    result = {
        TIndexBlock::CanonicalElsewhere,
        target.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded).toStdString()};
  });
  return result;
}

}  // namespace qs
