// Reading update feeds with Qt Network: from local files a newer version, the same version, a
// malformed feed and one that cannot be reached; from a small local server one that sends too much
// and one that never answers.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstdlib>
#include <filesystem>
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
  // Beside this program's own settings, in the temporary folder its main made for it.
  const std::string path =
      (std::filesystem::path(std::getenv("PELLORA_DEFAULTS")).parent_path() / ("feed-" + name + ".xml")).string();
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
// the connection and never answers; with `late` it answers once the test calls answerNow().
class LocalFeedServer {
 public:
  enum class Answers { atOnce, silent, late };
  LocalFeedServer(QByteArray body, qint64 total, Answers answers = Answers::atOnce)
      : body_(std::move(body)), total_(total) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, answers] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        if (answers == Answers::silent) continue;
        if (answers == Answers::late && !answering_) {
          held_.push_back(socket);
          continue;
        }
        answer(socket);
      }
    });
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/feed.xml"; }
  int connections() const { return connections_; }
  void answerNow() {
    answering_ = true;
    for (QTcpSocket* socket : std::exchange(held_, {})) answer(socket);
  }

 private:
  void answer(QTcpSocket* socket) {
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
    auto onRequest = [socket, sent, send] {
      socket->readAll();
      if (*sent >= 0) return;
      *sent = 0;
      socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/rss+xml\r\n\r\n");
      send();
    };
    QObject::connect(socket, &QTcpSocket::readyRead, socket, onRequest);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, send);
    // A held request has arrived already.
    if (socket->bytesAvailable() > 0) onRequest();
  }

  QTcpServer server_;
  std::vector<QTcpSocket*> held_;
  int connections_ = 0;
  bool answering_ = false;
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
  LocalFeedServer server({}, 0, LocalFeedServer::Answers::silent);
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

// The check at launch still waits for a slow feed when the user chooses "Check for Update…": the
// user's check joins it, sends nothing more, and is answered with its finding.
TEST(UpdateFeedReaderTest, ACheckAskedForWhileTheLaunchCheckWaitsIsAnsweredWithItsFinding) {
  LocalFeedServer server(QByteArray(rss("<item><title>Pellora 0.1</title></item>").c_str()), 1,
                         LocalFeedServer::Answers::late);
  auto alerts = std::make_shared<RecordingAlertPresenter>();
  Alert::installPresenter(alerts);
  UserDefaults::standard().set(SoftwareUpdater::feedURLKey, server.url());
  UserDefaults::standard().set(SoftwareUpdater::automaticallyChecksKey, true);
  UserDefaults::standard().set(SoftwareUpdater::lastCheckTimeKey, 0.0);
  SoftwareUpdater::installFeedReader(std::make_shared<QtUpdateFeedReader>());
  SoftwareUpdater::setApplicationVersion("0.1");
  SoftwareUpdater& updater = *SoftwareUpdater::shared();
  updater.checkInBackgroundIfDue(1e9);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.connections() == 1; }, 60000));
  updater.checkForUpdates();
  server.answerNow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts->shown().empty(); }, 60000));
  EXPECT_EQ(alerts->shown()[0].messageText, "You're up to date");
  EXPECT_EQ(server.connections(), 1);
  // The next check the user asks for reads the feed again.
  updater.checkForUpdates();
  ASSERT_TRUE(QTest::qWaitFor([&] { return alerts->shown().size() == 2; }, 60000));
  EXPECT_EQ(server.connections(), 2);
  SoftwareUpdater::installFeedReader(nullptr);
  UserDefaults::standard().remove(SoftwareUpdater::feedURLKey);
  UserDefaults::standard().remove(SoftwareUpdater::automaticallyChecksKey);
  UserDefaults::standard().remove(SoftwareUpdater::lastCheckTimeKey);
  Alert::installPresenter(nullptr);
}
