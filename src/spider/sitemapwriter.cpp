#include "spider/sitemapwriter.h"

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
  // Without the declaration and the root: what one entry adds to a file.
  TSitemapXml() : writer_(&bytes_) {}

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

// The bytes of a file holding no entry: the declaration, the root's start and end tags.
int64_t EnvelopeSize(const char* root) {
  TSitemapXml xml(root);
  return static_cast<int64_t>(xml.Finish().size());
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

  // Where the files split: the first pass measures each entry as it will be written.
  const int64_t envelope = EnvelopeSize("urlset");
  std::vector<TPart> parts(1);
  int64_t size = envelope;
  for (size_t i = 0; i < usable.size(); ++i) {
    TSitemapXml measure;
    measure.Entry("url", usable[i].loc, usable[i].lastmod);
    const int64_t entry = measure.Size();
    if (parts.back().count > 0 &&
        (parts.back().count == limits.entries || size + entry > limits.bytes)) {
      parts.push_back({i, 0});
      size = envelope;
    }
    ++parts.back().count;
    size += entry;
  }

  auto write = [&](const TPart& part) {
    TSitemapXml xml("urlset");
    for (size_t i = part.first; i < part.first + part.count; ++i)
      xml.Entry("url", usable[i].loc, usable[i].lastmod);
    return xml.Finish();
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
