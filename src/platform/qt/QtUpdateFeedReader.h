#pragma once
// Reads an update feed with Qt Network (http, https, or a file in tests) off the main thread, within
// a size and a time limit: an RSS document whose items name a version, either as a
// <sparkle:version> element, a version attribute of the item's enclosure, or failing both the
// item's title's last word that starts with a digit.
#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SoftwareUpdater.h"
#include "platform/qt/QtFeedDownload.h"

namespace pellora::platform {

class QtUpdateFeedReader : public UpdateFeedReader {
 public:
  explicit QtUpdateFeedReader(QtFeedDownload::Limits limits = {}) : limits_(limits) {}
  void read(const std::string& url, const std::vector<std::pair<std::string, std::string>>& parameters, Done done) override;
  // The items of an RSS document; none with the reason when it is not one.
  static std::optional<std::vector<UpdateFeedItem>> parse(const QByteArray& document, std::string* error);

 private:
  QtFeedDownload::Limits limits_;
};

}  // namespace pellora::platform
