#pragma once
// Reads an update feed with Qt Network (http, https, or a file in tests): an RSS document whose
// items name a version, either as a <sparkle:version> element, a version attribute of the item's
// enclosure, or failing both the item's title's last word that starts with a digit.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SoftwareUpdater.h"

namespace pellora::platform {

class QtUpdateFeedReader : public UpdateFeedReader {
 public:
  void read(const std::string& url, const std::vector<std::pair<std::string, std::string>>& parameters, Done done) override;
  // The items of an RSS document; none with the reason when it is not one.
  static std::optional<std::vector<UpdateFeedItem>> parse(const QByteArray& document, std::string* error);

 private:
  QNetworkAccessManager* manager();
  QNetworkAccessManager* manager_ = nullptr;
};

}  // namespace pellora::platform
