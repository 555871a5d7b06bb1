/*
 * Fetches an update feed and turns its RSS document into update items. read() rejects addresses it
 * cannot read, adds the query parameters and hands the request, with this reader's limits, to
 * QtFeedDownload. The download's callback parses in the download's thread and posts the items or
 * the error to the main queue. A rejected address is the one case answered at once, on the
 * caller's thread. parse() walks the XML once, filling one pending item between an item's start
 * and end tags.
 */
#include "platform/qt/QtUpdateFeedReader.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include "platform/core/MainQueue.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtFeedDownload.h"

namespace pellora::platform {

namespace {
// The last word of a title that starts with a digit ("Pellora 1.2.3" gives "1.2.3").
std::string versionInTitle(const QString& title) {
  // Splits on runs of whitespace and scans from the end: "Pellora 1.2.3 beta" gives "1.2.3", and
  // "Release notes" gives an empty string.
  const QStringList words = title.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    if (!word->isEmpty() && word->front().isDigit()) return word->toStdString();
  }
  return {};
}
}  // namespace

void QtUpdateFeedReader::read(const std::string& url, const std::vector<std::pair<std::string, std::string>>& parameters,
                              Done done) {
  QUrl address(toQString(url));
  // Any other scheme, or a malformed address, ends the call before any download starts.
  if (!address.isValid() || !QStringList{"http", "https", "file"}.contains(address.scheme())) {
    done(std::nullopt, "The update feed's address is not one that can be read: " + url);
    return;
  }
  if (!parameters.empty()) {
    // The pairs are appended to any query the address already carries.
    QUrlQuery query(address);
    for (const auto& [key, value] : parameters) query.addQueryItem(toQString(key), toQString(value));
    address.setQuery(query);
  }
  // Read and parsed in the download's thread; the items come back through the main queue.
  QtFeedDownload::start(QNetworkRequest(address), limits_, [done](std::optional<QByteArray> document, std::string error) {
    std::optional<std::vector<UpdateFeedItem>> items;
    // With no document, items stay empty and the download's error is passed on; a failed parse
    // fills `error` itself.
    if (document) items = parse(*document, &error);
    MainQueue::async([done, items = std::move(items), error = std::move(error)] { done(items, error); });
  });
}

std::optional<std::vector<UpdateFeedItem>> QtUpdateFeedReader::parse(const QByteArray& document, std::string* error) {
  QXmlStreamReader xml(document);
  std::vector<UpdateFeedItem> items;
  std::optional<UpdateFeedItem> item;
  bool sawRss = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QStringView name = xml.name();
      if (name == u"rss") sawRss = true;
      if (name == u"item") {
        // A second item start before the end tag replaces the pending item, dropping what it had
        // gathered.
        item.emplace();
      } else if (item && name == u"title") {
        item->title = xml.readElementText().trimmed().toStdString();
      } else if (item && name == u"link") {
        item->link = xml.readElementText().trimmed().toStdString();
      } else if (item && name == u"version") {
        item->version = xml.readElementText().trimmed().toStdString();
      } else if (item && name == u"enclosure" && item->version.empty()) {
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
          // Also compared by local name, so a prefixed version attribute counts; it is read only
          // while the item has no version yet.
          if (attribute.name() == u"version") item->version = attribute.value().toString().trimmed().toStdString();
        }
      }
    } else if (xml.isEndElement() && xml.name() == u"item" && item) {
      // The title fallback waits for the end tag, so the order of elements inside the item does
      // not matter.
      if (item->version.empty()) item->version = versionInTitle(QString::fromStdString(item->title));
      items.push_back(std::move(*item));
      item.reset();
    }
  }
  // Items read before an XML error are discarded, and a well-formed document with no rss element
  // is refused even when it has items.
  if (xml.hasError() || !sawRss) {
    if (error != nullptr) {
      *error = xml.hasError() ? "The update feed is not valid: " + xml.errorString().toStdString()
                              : std::string("The update feed is not an RSS feed.");
    }
    return std::nullopt;
  }
  return items;
}

}  // namespace pellora::platform
