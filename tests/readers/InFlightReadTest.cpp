// Values asked for while the file's first read is still under way, end to end: the real extract
// script on copies of a fixture that differ in their city only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "../catalogue/NodeTesting.h"
#include "../core/TempDir.h"
#include "catalogue/FileNode.h"
#include "catalogue/MultiNodeCombinedValuesRequest.h"
#include "catalogue/StoredKey.h"

namespace pellora {
namespace {
using testing::NodeTestBase;

std::string cityOf(int index) {
  char city[8];
  std::snprintf(city, sizeof city, "Cty%03d", index);
  return city;
}

// `count` files, each with its own city in every copy of it, scanned: each node queues its read.
std::vector<std::shared_ptr<Node>> scanFilesWithDistinctCities(const testing::TempDir& dir, int count) {
  std::ifstream in(std::filesystem::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::shared_ptr<Node>> nodes;
  for (int i = 0; i < count; ++i) {
    std::string copy = bytes;
    for (auto at = copy.find("Sydney"); at != std::string::npos; at = copy.find("Sydney", at)) {
      copy.replace(at, 6, cityOf(i));
    }
    const auto path = dir / (cityOf(i) + ".jpg");
    std::ofstream(path, std::ios::binary) << copy;
    nodes.push_back(FileNode::make(path.filename().string(), path.string(), ""));
  }
  return nodes;
}

TEST_F(NodeTestBase, SortingAndCombinedValuesRightAfterAScanSeeEveryValue) {
  testing::TempDir dir;
  const auto nodes = scanFilesWithDistinctCities(dir, 60);
  std::vector<Node*> pointers;
  for (const auto& node : nodes) pointers.push_back(node.get());

  // Sorting by city on its own thread, while the queued reads run.
  std::vector<DisplayStringWrapper> sorted;
  std::thread sorter([&] { sorted = Node::getDisplayStringsSync(pointers, *StoredKey::of("City")); });
  // The info pane's combined city, asked at the same time on the main thread.
  int presentWhenReady = -1;
  const auto request = MultiNodeCombinedValuesRequest::make(nodes, "City", MetadataSource::exifTool, [&] {
    presentWhenReady = 0;
    for (const auto& node : nodes) presentWhenReady += node->getDisplayString("City").isPresent();
  });
  // The main thread runs its queue meanwhile, as the program's does: the request hears each read.
  EXPECT_TRUE(main->runUntil([&] { return presentWhenReady >= 0; }, 120));
  sorter.join();
  testing::waitForQueuedReads();
  main->drain();

  ASSERT_EQ(sorted.size(), nodes.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(sorted[i].text() ? *sorted[i].text() : "(none)", cityOf(static_cast<int>(i))) << i;
  }
  EXPECT_EQ(presentWhenReady, 60);
  const auto combined = request->combinedDisplayStringWrapper("City");
  const auto* multiple = combined.get<CombinedValuesWrapper::MultipleValues>();
  ASSERT_NE(multiple, nullptr);
  EXPECT_EQ(multiple->values.size(), 60u);
  EXPECT_FALSE(multiple->someMissing);
}

TEST_F(NodeTestBase, SecondReaderOfAFileInFlightGetsItsValues) {
  testing::TempDir dir;
  const auto nodes = scanFilesWithDistinctCities(dir, 8);
  // No waiting first: the queued reads are under way while these threads ask.
  std::vector<std::string> heard(nodes.size());
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    readers.emplace_back([&, i] { heard[i] = nodes[i]->getStringValueSync("City"); });
  }
  for (auto& reader : readers) reader.join();
  for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(heard[i], cityOf(static_cast<int>(i))) << i;
}

}  // namespace
}  // namespace pellora
