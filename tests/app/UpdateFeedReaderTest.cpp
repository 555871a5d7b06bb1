// Reading update feeds from local files with Qt Network: a newer version, the same version, a
// malformed feed and one that cannot be reached.
#include <gtest/gtest.h>

#include <QTest>
#include <fstream>

#include "platform/core/SoftwareUpdater.h"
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

Finding check(const std::string& url) {
  QtUpdateFeedReader reader;
  std::optional<Finding> finding;
  reader.read(url, {}, [&](std::optional<std::vector<UpdateFeedItem>> items, std::string error) {
    finding = SoftwareUpdater::evaluate("0.2", items, error);
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return finding.has_value(); }, 10000));
  return finding.value_or(Finding{});
}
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
