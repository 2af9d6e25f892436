#include "metatags/metahtml.h"

#include <utility>
#include <vector>

#include "base/text.h"

namespace qs {

namespace {

// The first position at or after `from` where `needle` (lower-case) occurs in `text`,
// ASCII letter case ignored.
size_t FindIgnoreCase(std::string_view text, std::string_view needle, size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && AsciiLower(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether the meta element `element` ("<meta" through its ">") says how the page is encoded:
// it has a charset attribute, or an http-equiv attribute whose value is Content-Type.
bool DeclaresCharset(std::string_view element) {
  size_t p = 5;  // after "<meta"
  while (p < element.size()) {
    while (p < element.size() && (IsBlank(element[p]) || element[p] == '/')) ++p;
    if (p >= element.size() || element[p] == '>') break;
    const size_t nameStart = p;
    while (p < element.size() && !IsBlank(element[p]) && element[p] != '=' && element[p] != '>' &&
           element[p] != '/')
      ++p;
    std::string name(element.substr(nameStart, p - nameStart));
    for (char& c : name) c = AsciiLower(c);
    while (p < element.size() && IsBlank(element[p])) ++p;
    std::string value;
    if (p < element.size() && element[p] == '=') {
      ++p;
      while (p < element.size() && IsBlank(element[p])) ++p;
      if (p < element.size() && (element[p] == '"' || element[p] == '\'')) {
        const size_t close = element.find(element[p], p + 1);
        const size_t end = close == std::string_view::npos ? element.size() : close;
        value = element.substr(p + 1, end - p - 1);
        p = end + 1;
      } else {
        const size_t valueStart = p;
        while (p < element.size() && !IsBlank(element[p]) && element[p] != '>') ++p;
        value = element.substr(valueStart, p - valueStart);
      }
    }
    if (name == "charset") return true;
    if (name == "http-equiv") {
      std::string_view v = value;
      while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
      while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
      if (FindIgnoreCase(v, "content-type", 0) == 0 && v.size() == 12) return true;
    }
  }
  return false;
}

// The end of the title start tag at `at` ("<title" followed by ">", a blank or "/"), or npos.
size_t TitleStartTagEnd(std::string_view text, size_t at) {
  const size_t after = at + 6;
  if (after >= text.size()) return std::string_view::npos;
  const char c = text[after];
  if (c != '>' && c != '/' && !IsBlank(c)) return std::string_view::npos;
  const size_t close = text.find('>', after);
  return close == std::string_view::npos ? close : close + 1;
}

}  // namespace

std::string DeleteMetaTags(std::string_view source) {
  std::string text(source);
  constexpr std::string_view kMeta = "<meta";
  size_t from = 0;
  // The kept elements, [start, end) in `text`: later removals are all after them.
  std::vector<std::pair<size_t, size_t>> kept;
  auto inKept = [&](size_t at) {
    for (const auto& [start, end] : kept)
      if (at > start && at < end) return true;
    return false;
  };
  for (;;) {
    const size_t s = FindIgnoreCase(text, kMeta, from);
    if (s == std::string::npos) break;
    const size_t close = text.find('>', s + kMeta.size());
    size_t end = close == std::string::npos ? text.size() : close + 1;
    if (close != std::string::npos && DeclaresCharset(std::string_view(text).substr(s, end - s))) {
      // The page's encoding stays declared, or the saved page may read otherwise.
      kept.emplace_back(s, end);
      from = end;
      continue;
    }
    if (end < text.size() && text[end] == '\r') {
      ++end;
      if (end < text.size() && text[end] == '\n') ++end;
    } else if (end < text.size() && text[end] == '\n') {
      ++end;
    }
    text.erase(s, end - s);
    // What stood before the removed element may now begin a new "<meta" with what follows.
    from = s >= kMeta.size() - 1 ? s - (kMeta.size() - 1) : 0;
  }
  // The first title element, its start tag with or without attributes ("<titles>" is none).
  // A "<title" or "</title>" inside a kept element's attributes is none either, so a kept
  // element is never cut in two.
  for (size_t open = FindIgnoreCase(text, "<title", 0); open != std::string::npos;
       open = FindIgnoreCase(text, "<title", open + 1)) {
    const size_t startEnd = TitleStartTagEnd(text, open);
    if (startEnd == std::string::npos || inKept(open)) continue;
    // The closing tag is looked for after the start tag: a stray "</title>" before it
    // would otherwise make a range that runs backwards.
    size_t close = FindIgnoreCase(text, "</title>", startEnd);
    while (close != std::string::npos && inKept(close))
      close = FindIgnoreCase(text, "</title>", close + 1);
    if (close != std::string::npos) text.erase(open, close + 8 - open);
    break;
  }
  return text;
}

std::string AsLineBreaks(std::string_view block) {
  std::string out;
  out.reserve(block.size() + block.size() / 16);
  for (size_t i = 0; i < block.size(); ++i) {
    const char c = block[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < block.size() && block[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string InsertAt(std::string_view text, size_t& caret, std::string_view insert) {
  size_t at = caret > text.size() ? text.size() : caret;
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  std::string out;
  out.reserve(text.size() + insert.size());
  out.append(text.substr(0, at)).append(insert).append(text.substr(at));
  caret = at + insert.size();
  return out;
}

std::string InjectAfterHead(std::string_view text, std::string_view block, bool* injected) {
  if (injected) *injected = false;
  const size_t head = FindIgnoreCase(text, "<head", 0);
  if (head == std::string_view::npos) return std::string(text);
  const size_t close = text.find('>', head + 5);
  if (close == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + block.size() + 2);
  out.append(text.substr(0, close + 1)).append("\r\n").append(block).append(text.substr(close + 1));
  if (injected) *injected = true;
  return out;
}

}  // namespace qs
