// Reading update feeds with Qt Network: from local files a newer version, the same version, a
// malformed feed and one that cannot be reached; from a small local server one that sends too much
// and one that never answers.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <fstream>
#include <memory>

#include "platform/core/Alert.h"
#include "platform/core/SoftwareUpdater.h"
#include "platform/core/UserDefaults.h"
#include "platform/qt/QtUpdateFeedReader.h"

using namespace pellora::platform;
using Finding = SoftwareUpdater::Finding;

namespace {
std::string feedFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/pellora-feed-" + name + ".xml";
  std::ofstream(path) << text;
  return "file://" + path;
}

std::string rss(const std::string& items) {
  return R"(<?xml version="1.0"?><rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">)"
         "<channel><title>Pellora</title>" + items + "</channel></rss>";
}

Finding check(const std::string& url, QtFeedDownload::Limits limits = {}) {
  QtUpdateFeedReader reader(limits);
  std::optional<Finding> finding;
  reader.read(url, {}, [&](std::optional<std::vector<UpdateFeedItem>> items, std::string error) {
    finding = SoftwareUpdater::evaluate("0.2", items, error);
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return finding.has_value(); }, 60000));
  return finding.value_or(Finding{});
}

// An HTTP server on this (the main) thread: it answers every request with a header and then, in
// pieces while the event loop runs, `body` over and over up to `total` bytes; with `silent` it takes
// the connection and never answers.
class LocalFeedServer {
 public:
  LocalFeedServer(QByteArray body, qint64 total, bool silent = false) : body_(std::move(body)), total_(total) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, silent] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (silent) continue;
        auto sent = std::make_shared<qint64>(-1);  // -1: the request is not answered yet
        auto send = [this, socket, sent] {
          // A little at a time, so that the reader sees the answer grow.
          while (*sent >= 0 && *sent < total_ && socket->bytesToWrite() < (1 << 16)) {
            const qint64 written = socket->write(body_);
            if (written <= 0) return;  // the reader has gone
            *sent += written;
          }
          if (*sent >= total_ && socket->bytesToWrite() == 0) socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, sent, send] {
          socket->readAll();
          if (*sent >= 0) return;
          *sent = 0;
          socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/rss+xml\r\n\r\n");
          send();
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, send);
      }
    });
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/feed.xml"; }

 private:
  QTcpServer server_;
  QByteArray body_;
  qint64 total_;
};
}  // namespace

TEST(UpdateFeedReaderTest, FindsTheNewestVersionInALocalFeed) {
  const Finding newer = check(feedFile("newer", rss("<item><title>Pellora 0.2</title><sparkle:version>0.2</sparkle:version></item>"
                                                     "<item><title>Pellora 0.10</title><enclosure url=\"https://x/p.tar\" "
                                                     "sparkle:version=\"0.10\"/></item>")));
  EXPECT_EQ(newer.kind, Finding::Kind::newer);
  EXPECT_EQ(newer.version, "0.10");
  const Finding same = check(feedFile("same", rss("<item><title>Pellora 0.2</title></item>")));
  EXPECT_EQ(same.kind, Finding::Kind::upToDate);
  const Finding malformed = check(feedFile("malformed", "<rss><channel><item><title>Pellora 9</title></chan"));
  EXPECT_EQ(malformed.kind, Finding::Kind::failed);
  EXPECT_NE(malformed.error.find("not valid"), std::string::npos);
  const Finding notRss = check(feedFile("html", "<html><body>Not here</body></html>"));
  EXPECT_EQ(notRss.kind, Finding::Kind::failed);
  const Finding unreachable = check("file:///nonexistent-pellora/feed.xml");
  EXPECT_EQ(unreachable.kind, Finding::Kind::failed);
  EXPECT_NE(unreachable.error.find("could not be read"), std::string::npos);
  const Finding refused = check("http://127.0.0.1:9/feed.xml");
  EXPECT_EQ(refused.kind, Finding::Kind::failed);
  const Finding otherScheme = check("ftp://example.org/feed.xml");
  EXPECT_EQ(otherScheme.kind, Finding::Kind::failed);
}

TEST(UpdateFeedReaderTest, AFeedOverTheSizeLimitIsRefusedAndOneWithinItRead) {
  // 8 MB of a feed that never ends; the reader stops after its 1 MB.
  LocalFeedServer server(QByteArray("<rss><channel>") + QByteArray(4096, ' '), 8 << 20);
  const Finding tooLarge = check(server.url());
  EXPECT_EQ(tooLarge.kind, Finding::Kind::failed);
  EXPECT_EQ(tooLarge.error, "The update feed is larger than 1 MB.");
  // A feed within the limit is read whole from the same kind of server.
  LocalFeedServer small(QByteArray(rss("<item><title>Pellora 0.3</title></item>").c_str()), 1);
  const Finding newer = check(small.url());
  EXPECT_EQ(newer.kind, Finding::Kind::newer) << newer.error;
}

TEST(UpdateFeedReaderTest, AServerThatNeverAnswersIsReportedAfterTheTimeLimit) {
  LocalFeedServer server({}, 0, true);
  const Finding stalled = check(server.url(), {1 << 20, std::chrono::milliseconds(300)});
  EXPECT_EQ(stalled.kind, Finding::Kind::failed);
  EXPECT_EQ(stalled.error, "The update feed could not be read within 0.3 seconds.");

  // A check the user asked for says so.
  auto alerts = std::make_shared<RecordingAlertPresenter>();
  Alert::installPresenter(alerts);
  UserDefaults::standard().set(SoftwareUpdater::feedURLKey, server.url());
  SoftwareUpdater::installFeedReader(
      std::make_shared<QtUpdateFeedReader>(QtFeedDownload::Limits{1 << 20, std::chrono::milliseconds(300)}));
  SoftwareUpdater::shared()->checkForUpdates();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts->shown().empty(); }, 60000));
  ASSERT_EQ(alerts->shown().size(), 1u);
  EXPECT_EQ(alerts->shown()[0].messageText, "Update check failed");
  EXPECT_EQ(alerts->shown()[0].informativeText, "The update feed could not be read within 0.3 seconds.");
  SoftwareUpdater::installFeedReader(nullptr);
  UserDefaults::standard().remove(SoftwareUpdater::feedURLKey);
  Alert::installPresenter(nullptr);
}
