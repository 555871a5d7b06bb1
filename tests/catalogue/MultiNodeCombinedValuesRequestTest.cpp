#include "catalogue/MultiNodeCombinedValuesRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NodeTesting.h"
#include "catalogue/CombinedValueCounts.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "platform/core/PathText.h"

namespace pellora {
namespace {
using Combined = CombinedValuesWrapper;
constexpr MetadataSource citySource = MetadataSource::exifTool;

class MultiNodeCombinedValuesRequestTest : public testing::NodeTestBase {
 protected:
  void TearDown() override {
    NodeTestBase::TearDown();
    for (const auto& path : paths) MetadataStorage::shared().removeAllValues(path);
  }
  // A node whose city is read (with the value, or none) or, with `read` false, not read yet.
  std::shared_ptr<Node> node(std::optional<std::string> city, bool read = true) {
    const std::string path = "/combined/" + std::to_string(paths.size()) + ".jpg";
    paths.push_back(path);
    if (read) markRead(path, city);
    return FileNode::make(platform::lastPathComponent(path), path, "");
  }
  static void markRead(const std::string& path, const std::optional<std::string>& city) {
    if (city) MetadataStorage::shared().storeString(path, citySource, "City", *city);
    MetadataStorage::shared().storeBoolValue(path, citySource, "retrieved", true);
  }
  std::vector<std::string> paths;
};

TEST_F(MultiNodeCombinedValuesRequestTest, CombinesTheValuesOfReadNodes) {
  struct Case {
    std::vector<std::optional<std::string>> cities;
    Combined expected;
  };
  const std::vector<Case> cases = {
      {{"Berlin", "Paris", "Berlin"}, Combined::MultipleValues{{"Berlin", "Paris"}, false}},
      {{"Berlin", "Paris", std::nullopt, "Berlin"}, Combined::MultipleValues{{"Berlin", "Paris"}, true}},
      {{"Berlin", "berlin"}, Combined::MultipleValues{{"Berlin", "berlin"}, false}},
      {{"Paris", "Paris"}, Combined::SingleValue{"Paris", false}},
      {{std::nullopt, "Paris"}, Combined::SingleValue{"Paris", true}},
      {{std::nullopt, std::nullopt}, Combined::NoValue{}},
  };
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& city : c.cities) nodes.push_back(node(city));
    int calls = 0;
    bool storedBeforeReady = false;
    std::shared_ptr<MultiNodeCombinedValuesRequest> request;
    // Every value is there: the closure runs inside make(), before the owner holds the request.
    request = MultiNodeCombinedValuesRequest::make(nodes, "City", citySource, [&] {
      ++calls;
      storedBeforeReady = request != nullptr;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(storedBeforeReady);
    EXPECT_EQ(request->combinedDisplayStringWrapper("City"), c.expected);
    main->drain();
    EXPECT_EQ(calls, 1);
  }
}

// A numeric key's values are compared as numbers: a movie's 3GPP position read as "-41.28650"
// beside photos holding "-41.2865" is one position. Texts are still compared as texts.
TEST_F(MultiNodeCombinedValuesRequestTest, ANumericKeysValuesAreComparedAsNumbers) {
  struct Case {
    std::string key;
    std::vector<std::string> values;
    Combined expected;
  };
  const std::vector<Case> cases = {
      {"GPSLatitude#", {"-41.2865", "-41.28650", "-41.2865"}, Combined::SingleValue{"-41.2865", false}},
      {"GPSLongitude#", {"174.77620", "174.7762"}, Combined::SingleValue{"174.77620", false}},
      {"GPSLatitude#", {"0.00001", "1e-05", "+0.00001"}, Combined::SingleValue{"0.00001", false}},
      {"GPSLongitude#", {"139.7454", "139.74541"}, Combined::MultipleValues{{"139.7454", "139.74541"}, false}},
      {"GPSLatitude#", {"12.5", "12.5 N"}, Combined::MultipleValues{{"12.5", "12.5 N"}, false}},
      {"City", {"1.0", "1"}, Combined::MultipleValues{{"1.0", "1"}, false}},
      // Coordinates are one value when they show as one, with six decimals.
      {"GPSLongitude#", {"2.29448100008889", "2.294481"}, Combined::SingleValue{"2.29448100008889", false}},
      {"XMPGPSLongitude#", {"139.745433", "139.745432999911"}, Combined::SingleValue{"139.745433", false}},
      {"GPSLatitude#", {"48.85837", "48.858371"}, Combined::MultipleValues{{"48.85837", "48.858371"}, false}},
      {"XMPGPSLatitude#", {"-0.0000001", "-1e-07", "1e-07"}, Combined::MultipleValues{{"-0.0000001", "1e-07"}, false}},
      {"GPSLatitude#", {"0", "-0.0"}, Combined::SingleValue{"0", false}},
      {"GPSAltitude#", {"12.0000001", "12"}, Combined::MultipleValues{{"12.0000001", "12"}, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " " + c.values.front());
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& value : c.values) {
      nodes.push_back(node(std::nullopt));
      MetadataStorage::shared().storeString(nodes.back()->absolutePath, citySource, c.key, value);
    }
    const auto request = MultiNodeCombinedValuesRequest::make(nodes, c.key, citySource, [] {});
    EXPECT_EQ(request->combinedDisplayStringWrapper(c.key), c.expected);
  }
}

TEST_F(MultiNodeCombinedValuesRequestTest, AnEmptyListIsReadyOnTheMainQueue) {
  int calls = 0;
  const auto request = MultiNodeCombinedValuesRequest::make({}, "City", citySource, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(request->combinedDisplayStringWrapper("City"), Combined::NoValue{});
  main->drain();
  EXPECT_EQ(calls, 1);
}

TEST_F(MultiNodeCombinedValuesRequestTest, WaitsForTheLastValueAndCallsOnce) {
  testing::QueueHold hold;  // the reads the requests queue stay queued
  const auto paris = node("Paris");
  const auto london = node("London");
  const auto pending = node(std::nullopt, false);
  int calls = 0;
  int otherCalls = 0;
  const auto request = MultiNodeCombinedValuesRequest::make({paris, pending, london}, "City", citySource, [&] { ++calls; });
  // A second request registered on the same node hears the same signal.
  const auto other = MultiNodeCombinedValuesRequest::make({pending}, "City", citySource, [&] { ++otherCalls; });
  EXPECT_EQ(request->combinedDisplayStringWrapper("City"), Combined::Waiting{});

  pending->signalDataIsNowReady(citySource);  // not read yet: still waiting
  main->drain();
  EXPECT_EQ(calls, 0);

  markRead(pending->absolutePath, "Paris");
  pending->signalDataIsNowReady(citySource);
  pending->signalDataIsNowReady(citySource);
  main->drain();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(otherCalls, 1);
  EXPECT_EQ(request->combinedDisplayStringWrapper("City"), (Combined::MultipleValues{{"Paris", "London"}, false}));
}

TEST_F(MultiNodeCombinedValuesRequestTest, TerminatedRequestsAreNotCalledDroppedOnesStillAre) {
  testing::QueueHold hold;
  const auto pending = node(std::nullopt, false);
  int terminatedCalls = 0;
  int droppedCalls = 0;
  const auto terminated = MultiNodeCombinedValuesRequest::make({pending}, "City", citySource, [&] { ++terminatedCalls; });
  terminated->terminate();
  // The owner lets go at once: the waiting request keeps itself alive until it has fired.
  std::weak_ptr<MultiNodeCombinedValuesRequest> dropped =
      MultiNodeCombinedValuesRequest::make({pending}, "City", citySource, [&] { ++droppedCalls; });
  EXPECT_FALSE(dropped.expired());

  markRead(pending->absolutePath, "Rome");
  pending->signalDataIsNowReady(citySource);
  main->drain();
  EXPECT_EQ(terminatedCalls, 0);
  EXPECT_EQ(droppedCalls, 1);
  EXPECT_TRUE(dropped.expired()) << "fired, it lets go of itself";
  EXPECT_EQ(terminated->combinedDisplayStringWrapper("City"), (Combined::SingleValue{"Rome", false}));
}

// Files arriving one by one, out of the list's order: each arrival takes its file off the count of
// those awaited (a file listed twice is awaited once), signals of files still unread or already in
// change nothing, and the closure runs once, after the last. The combined value keeps the order of
// the list, not of the arrivals, and follows files forgotten and read again later.
TEST_F(MultiNodeCombinedValuesRequestTest, EachArrivalTakesItsFileOffTheCountAndTheLastCallsOnce) {
  testing::QueueHold hold;
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < 200; ++i) nodes.push_back(node(std::nullopt, false));
  nodes.push_back(nodes.front());
  nodes.push_back(node("Oslo"));
  int calls = 0;
  const auto request = MultiNodeCombinedValuesRequest::make(nodes, "City", citySource, [&] { ++calls; });
  EXPECT_EQ(request->waitingCount(), 200u);

  const std::vector<std::optional<std::string>> cities = {"Paris", std::nullopt, "Lyon", "paris"};
  for (int i = 199; i >= 0; --i) {
    nodes[i]->signalDataIsNowReady(citySource);  // not read yet
    markRead(nodes[i]->absolutePath, cities[i % 4]);
    nodes[i]->signalDataIsNowReady(citySource);
    nodes[199]->signalDataIsNowReady(citySource);  // already in
    main->drain();
    EXPECT_EQ(request->waitingCount(), static_cast<std::size_t>(i));
    EXPECT_EQ(calls, i == 0 ? 1 : 0);
  }
  EXPECT_EQ(request->combinedDisplayStringWrapper("City"),
            (Combined::MultipleValues{{"Paris", "Lyon", "paris", "Oslo"}, true}));

  for (const auto& [index, city] : {std::pair{0, "Oslo"}, std::pair{2, "Rome"}}) {
    MetadataStorage::shared().removeAllValues(nodes[index]->absolutePath);
    markRead(nodes[index]->absolutePath, city);
  }
  EXPECT_EQ(request->combinedDisplayStringWrapper("City"),
            (Combined::MultipleValues{{"Oslo", "Rome", "paris", "Paris", "Lyon"}, true}));
  EXPECT_EQ(calls, 1);
}

// Requests made again over the same files (the selection set again after each write) share one count
// of their values: a file forgotten and read again since is looked at again, the others are not
// read again. Also when more files were forgotten since than the store's journal keeps.
TEST_F(MultiNodeCombinedValuesRequestTest, RequestsOverTheSameFilesShareOneCountThatFollowsForgottenFiles) {
  testing::QueueHold hold;
  const std::vector<std::shared_ptr<Node>> nodes = {node("Paris"), node("Paris"), node("Lyon")};
  const auto first = MultiNodeCombinedValuesRequest::make(nodes, "City", citySource, [] {});
  EXPECT_EQ(first->combinedDisplayStringWrapper("City"), (Combined::MultipleValues{{"Paris", "Lyon"}, false}));
  EXPECT_EQ(CombinedValueCounts::of(nodes, "City", citySource), CombinedValueCounts::of(nodes, "City", citySource));

  // The first file written: forgotten, then read again.
  MetadataStorage::shared().removeAllValues(nodes[0]->absolutePath);
  int calls = 0;
  const auto second = MultiNodeCombinedValuesRequest::make(nodes, "City", citySource, [&] { ++calls; });
  EXPECT_EQ(second->waitingCount(), 1u);
  EXPECT_EQ(first->combinedDisplayStringWrapper("City"), Combined::Waiting{});
  markRead(nodes[0]->absolutePath, "Lyon");
  nodes[0]->signalDataIsNowReady(citySource);
  main->drain();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(second->combinedDisplayStringWrapper("City"), (Combined::MultipleValues{{"Lyon", "Paris"}, false}));

  // More files forgotten than the journal tells of: every file is looked at again.
  for (std::size_t i = 0; i <= MetadataStorage::journalLength; ++i) MetadataStorage::shared().removeAllValues("/elsewhere.jpg");
  MetadataStorage::shared().removeAllValues(nodes[1]->absolutePath);
  markRead(nodes[1]->absolutePath, std::nullopt);
  const auto third = MultiNodeCombinedValuesRequest::make(nodes, "City", citySource, [] {});
  EXPECT_EQ(third->combinedDisplayStringWrapper("City"), (Combined::SingleValue{"Lyon", true}));
}

// Counts kept over files written since: a value none of the files holds any more is no value, and
// a file that gains the value no longer counts as one without it.
TEST_F(MultiNodeCombinedValuesRequestTest, SharedCountsFollowFilesThatLoseOrGainTheValue) {
  using Cities = std::vector<std::optional<std::string>>;
  struct Case {
    Cities before;
    Cities after;
    Combined expected;
  };
  const std::vector<Case> cases = {
      {{"Paris", "Lyon"}, {std::nullopt, std::nullopt}, Combined::NoValue{}},
      {{"Paris", std::nullopt}, {"Paris", "Paris"}, Combined::SingleValue{"Paris", false}},
  };
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& city : c.before) nodes.push_back(node(city));
    const auto counts = CombinedValueCounts::of(nodes, "City", citySource);
    ASSERT_NE(counts->combined(), Combined::NoValue{});
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      MetadataStorage::shared().removeAllValues(nodes[i]->absolutePath);
      markRead(nodes[i]->absolutePath, c.after[i]);
    }
    EXPECT_EQ(counts->combined(), c.expected);
  }
}

}  // namespace
}  // namespace pellora
