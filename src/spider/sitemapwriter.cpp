#include "spider/sitemapwriter.h"

#include "base/text.h"

#include <QBuffer>
#include <QUrl>
#include <QXmlStreamWriter>

namespace qs {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One writer per file. Without automatic indentation, so an element's bytes are the same
// wherever it stands, and a line break after each entry keeps the file readable.
class TSitemapXml {
 public:
  TSitemapXml(const char* root) : writer_(&bytes_) {
    writer_.writeStartDocument();
    writer_.writeCharacters(QStringLiteral("\n"));
    writer_.writeStartElement(QString::fromLatin1(root));
    writer_.writeDefaultNamespace(Q(sitemap::kNamespace));
    writer_.writeCharacters(QStringLiteral("\n"));
  }
  void Entry(const char* element, const std::string& loc, const std::optional<QDateTime>& lastmod) {
    writer_.writeStartElement(QString::fromLatin1(element));
    writer_.writeTextElement(QStringLiteral("loc"), Q(loc));
    if (lastmod) writer_.writeTextElement(QStringLiteral("lastmod"), Q(W3cDateTime(*lastmod)));
    writer_.writeEndElement();
    writer_.writeCharacters(QStringLiteral("\n"));
  }
  std::string Finish() {
    writer_.writeEndDocument();
    return std::string(bytes_.constData(), static_cast<size_t>(bytes_.size()));
  }
  int64_t Size() const { return bytes_.size(); }

 private:
  QByteArray bytes_;
  QXmlStreamWriter writer_;
};

// What a file holds before its first entry and after its last: the declaration and the
// root's start tag, and the root's end tag.
struct TEnvelope {
  std::string head, tail;
};

TEnvelope EnvelopeOf(const char* root) {
  TSitemapXml xml(root);
  const size_t head = static_cast<size_t>(xml.Size());
  std::string bytes = xml.Finish();
  return {bytes.substr(0, head), bytes.substr(head)};
}

// A <url> entry as the XML writer writes it, composed directly: a large sitemap is mostly
// these, and the writer's work per element is most of the time spent on it. `loc` is what
// SitemapLoc made, printable ASCII, in which the writer escapes these four.
void AppendUrlEntry(std::string& out, std::string_view loc,
                    const std::optional<QDateTime>& lastmod) {
  out += "<url><loc>";
  out += HtmlEscaped(loc);
  out += "</loc>";
  if (lastmod) {
    out += "<lastmod>";
    out += W3cDateTime(*lastmod);
    out += "</lastmod>";
  }
  out += "</url>\n";
}

}  // namespace

std::string SitemapLoc(std::string_view text) {
  const QUrl url(Q(text), QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
    return {};
  const QByteArray encoded = url.toEncoded(QUrl::FullyEncoded);
  return std::string(encoded.constData(), static_cast<size_t>(encoded.size()));
}

std::string NumberedSitemapName(std::string_view fileName, size_t n) {
  const size_t dot = fileName.rfind('.');
  const std::string number = std::to_string(n);
  if (dot == std::string_view::npos || dot == 0) return std::string(fileName) + number;
  return std::string(fileName.substr(0, dot)) + number + std::string(fileName.substr(dot));
}

std::vector<TSitemapFile> ComposeSitemaps(const std::vector<TSitemapUrl>& urls,
                                          std::string_view fileName, std::string_view publishedAt,
                                          size_t* leftOut, TSitemapLimits limits) {
  struct TPart {
    size_t first = 0, count = 0;
  };
  std::vector<TSitemapUrl> usable;
  usable.reserve(urls.size());
  size_t refused = 0;
  for (const TSitemapUrl& url : urls) {
    std::string loc = SitemapLoc(url.loc);
    // An address longer than the protocol allows would be dropped by every reader.
    if (loc.empty() || loc.size() > sitemap::kMaxLocBytes)
      ++refused;
    else
      usable.push_back({std::move(loc), url.lastmod});
  }
  if (leftOut) *leftOut = refused;

  // Each entry is composed once; its bytes are the same wherever it stands, so the files
  // split by their sizes and are put together from them.
  const TEnvelope envelope = EnvelopeOf("urlset");
  std::string entries;
  std::vector<size_t> ends;  // where each entry's bytes end in `entries`
  ends.reserve(usable.size());
  for (const TSitemapUrl& url : usable) {
    AppendUrlEntry(entries, url.loc, url.lastmod);
    ends.push_back(entries.size());
  }
  auto begin = [&ends](size_t i) { return i == 0 ? size_t(0) : ends[i - 1]; };
  const int64_t envelopeSize = static_cast<int64_t>(envelope.head.size() + envelope.tail.size());
  std::vector<TPart> parts(1);
  int64_t size = envelopeSize;
  for (size_t i = 0; i < usable.size(); ++i) {
    const int64_t entry = static_cast<int64_t>(ends[i] - begin(i));
    if (parts.back().count > 0 &&
        (parts.back().count == limits.entries || size + entry > limits.bytes)) {
      parts.push_back({i, 0});
      size = envelopeSize;
    }
    ++parts.back().count;
    size += entry;
  }

  auto write = [&](const TPart& part) {
    const size_t from = begin(part.first);
    const size_t to = part.count == 0 ? from : ends[part.first + part.count - 1];
    std::string bytes;
    bytes.reserve(envelope.head.size() + (to - from) + envelope.tail.size());
    bytes += envelope.head;
    bytes.append(entries, from, to - from);
    bytes += envelope.tail;
    return bytes;
  };
  std::vector<TSitemapFile> files;
  if (parts.size() == 1) {
    files.push_back({std::string(fileName), write(parts.front())});
    return files;
  }
  TSitemapXml index("sitemapindex");
  for (size_t n = 1; n <= parts.size(); ++n) {
    TSitemapFile file{NumberedSitemapName(fileName, n), write(parts[n - 1])};
    // The index gives each file the time its newest address changed, when every one is known.
    std::optional<QDateTime> newest;
    for (size_t i = parts[n - 1].first; i < parts[n - 1].first + parts[n - 1].count; ++i) {
      if (!usable[i].lastmod) {
        newest.reset();
        break;
      }
      if (!newest || *usable[i].lastmod > *newest) newest = usable[i].lastmod;
    }
    index.Entry("sitemap", std::string(publishedAt) + file.name, newest);
    files.push_back(std::move(file));
  }
  files.push_back({std::string(fileName), index.Finish()});
  return files;
}

}  // namespace qs
