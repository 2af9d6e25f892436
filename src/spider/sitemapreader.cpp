#include "spider/sitemapreader.h"

#include <zlib.h>

#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <array>
#include <cstdio>

namespace qs {

namespace {

// Depths of the elements below the root: <url>/<sitemap>, then <loc>/<lastmod>.
constexpr int kRootDepth = 1;
constexpr int kEntryDepth = 2;
constexpr int kValueDepth = 3;

std::string Utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

TSitemapDocument ReadSitemap(std::string_view xml) {
  TSitemapDocument doc;
  const QByteArray bytes = QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size()));
  QXmlStreamReader reader(bytes);
  int depth = 0;
  std::optional<TSitemapEntry> entry;
  bool dropEntry = false;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::DTD) {
      // Entity declarations live in the document type; refusing it refuses every entity
      // expansion, however it is nested.
      doc.problem = TSitemapProblem::DocumentType;
      return doc;
    }
    if (token == QXmlStreamReader::EndElement) {
      if (depth == kEntryDepth && entry) {
        if (!dropEntry && !entry->loc.empty()) doc.entries.push_back(std::move(*entry));
        entry.reset();
      }
      --depth;
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    ++depth;
    const QStringView name = reader.name();
    if (depth == kRootDepth) {
      if (name == u"urlset") {
        doc.kind = TSitemapKind::UrlSet;
      } else if (name == u"sitemapindex") {
        doc.kind = TSitemapKind::Index;
      } else {
        doc.problem = TSitemapProblem::NotASitemap;
        doc.detail = Utf8(name.toString());
        return doc;
      }
    } else if (depth == kEntryDepth &&
               name == (doc.kind == TSitemapKind::UrlSet ? u"url" : u"sitemap")) {
      if (doc.entries.size() == sitemap::kMaxEntries) {
        doc.problem = TSitemapProblem::TooManyEntries;
        return doc;
      }
      entry.emplace();
      dropEntry = false;
    } else if (depth == kValueDepth && entry && (name == u"loc" || name == u"lastmod")) {
      const bool isLoc = name == u"loc";
      // Reads up to and with the end tag.
      const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
      --depth;
      if (reader.hasError()) break;
      if (isLoc) {
        entry->loc = Utf8(text);
        if (entry->loc.size() > sitemap::kMaxLocBytes) {
          ++doc.longLocs;
          dropEntry = true;
        }
      } else {
        entry->lastmod = ParseW3cDateTime(Utf8(text));
      }
    }
  }
  if (reader.hasError()) {
    doc.problem = TSitemapProblem::BadXml;
    doc.detail = Utf8(reader.errorString()) + " (line " + std::to_string(reader.lineNumber()) + ")";
  }
  return doc;
}

bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

TInflated InflateGzip(std::string_view bytes, int64_t limit) {
  TInflated result;
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip header and trailer around the deflate data, nothing else.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    result.status = TInflateStatus::Corrupt;
    return result;
  }
  // zlib's interface takes a non-const pointer to input it only reads.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::array<char, 64 * 1024> chunk{};
  int code = Z_OK;
  while (code == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    code = inflate(&stream, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END) break;
    const size_t produced = chunk.size() - stream.avail_out;
    if (static_cast<int64_t>(result.bytes.size() + produced) > limit) {
      result.status = TInflateStatus::TooLarge;
      break;
    }
    result.bytes.append(chunk.data(), produced);
    // No progress with input left would loop forever; without input the stream is cut short.
    if (code == Z_OK && produced == 0 && stream.avail_in == 0) code = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  if (result.status == TInflateStatus::Ok && code != Z_STREAM_END)
    result.status = TInflateStatus::Corrupt;
  if (result.status != TInflateStatus::Ok) result.bytes.clear();
  return result;
}

std::optional<QDateTime> ParseW3cDateTime(std::string_view text) {
  static const QRegularExpression form(QStringLiteral(
      R"(^(\d{4})(?:-(\d{2})(?:-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?(Z|[+-]\d{2}:\d{2}))?)?)?$)"));
  const QRegularExpressionMatch m =
      form.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  if (!m.hasMatch()) return std::nullopt;
  auto number = [&](int group, int absent) {
    return m.capturedLength(group) ? m.captured(group).toInt() : absent;
  };
  const QDate date(number(1, 0), number(2, 1), number(3, 1));
  if (!date.isValid()) return std::nullopt;
  if (!m.capturedLength(4)) {
    if (date.year() < 1) return std::nullopt;
    return QDateTime(date, QTime(0, 0), QTimeZone::utc());
  }
  const int ms = m.capturedLength(7) ? (m.captured(7) + QStringLiteral("00")).left(3).toInt() : 0;
  const QTime time(number(4, 0), number(5, 0), number(6, 0), ms);
  if (!time.isValid()) return std::nullopt;
  int offset = 0;
  const QString zone = m.captured(8);
  if (zone != u"Z") {
    const int hours = zone.mid(1, 2).toInt(), minutes = zone.mid(4, 2).toInt();
    if (hours > 14 || minutes > 59) return std::nullopt;
    offset = (hours * 60 + minutes) * 60 * (zone.startsWith(u'-') ? -1 : 1);
  }
  // Years 1 to 9999 in UTC too, so that every time read can be written in the same form.
  const QDateTime utc = QDateTime(date, time, QTimeZone(offset)).toUTC();
  if (utc.date().year() < 1 || utc.date().year() > 9999) return std::nullopt;
  return utc;
}

std::string W3cDateTime(const QDateTime& time) {
  // Qt's ISO form of a UTC time, YYYY-MM-DDTHH:MM:SSZ, written here for the years it writes
  // in four digits: a sitemap holds one a line, and Qt's formatting is its slow part.
  const QDateTime utc = time.toUTC();
  const QDate d = utc.date();
  const QTime t = utc.time();
  if (!d.isValid() || !t.isValid() || d.year() < 0 || d.year() > 9999)
    return Utf8(utc.toString(Qt::ISODate));
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(),
                t.hour(), t.minute(), t.second());
  return text;
}

}  // namespace qs
