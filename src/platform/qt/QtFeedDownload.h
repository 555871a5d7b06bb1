#pragma once
// One download of an update feed in a thread of its own, so that a huge or slow answer never
// holds up the window: at most `maxBytes` are read, and a read that has not ended within
// `timeLimit` is given up. The program's end stops a download that still runs.
#include <QByteArray>
#include <QNetworkRequest>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace pellora::platform {

class QtFeedDownload {
 public:
  struct Limits {
    qint64 maxBytes = 1 << 20;
    std::chrono::milliseconds timeLimit{30000};
  };
  // Called once, in the download's thread: the whole document, or none and the reason.
  using Finished = std::function<void(std::optional<QByteArray> document, std::string error)>;

  static void start(const QNetworkRequest& request, Limits limits, Finished finished);
};

}  // namespace pellora::platform
