// Files that leave the file list while their reads wait or after they were read: the real extract
// script on copies of a fixture with coordinates.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../catalogue/NodeTesting.h"
#include "../core/TempDir.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "readers/DataCoordinator.h"
#include "readers/MapViewDelegateRegistry.h"
#include "readers/RetrievalOperation.h"

namespace pellora {
namespace {
using testing::NodeTestBase;

class WithdrawalTest : public NodeTestBase {
 protected:
  void SetUp() override {
    NodeTestBase::SetUp();
    MapViewDelegateRegistry::install(map);
  }
  void TearDown() override {
    NodeTestBase::TearDown();
    MapViewDelegateRegistry::install(nullptr);
  }
  // A copy of the fixture with complete coordinates (Sydney).
  std::string copy(const std::string& name) {
    const auto path = (dir / name).string();
    std::filesystem::copy_file(std::filesystem::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg", path);
    return path;
  }
  bool hasValues(const std::string& path) {
    return MetadataStorage::shared().getStringValue(path, "City", MetadataSource::exifTool).has_value() ||
           MetadataStorage::shared().boolValueExistsAndIsTrue(path, "retrieved", MetadataSource::exifTool);
  }
  std::vector<std::string> eventsOf(const std::string& path) {
    std::vector<std::string> events;
    for (const auto& event : map->events()) {
      if (event.ends_with(" " + path)) events.push_back(event.substr(0, event.find(' ')));
    }
    return events;
  }

  testing::TempDir dir;
  std::shared_ptr<testing::RecordingMap> map = std::make_shared<testing::RecordingMap>();
};

TEST_F(WithdrawalTest, QueuedReadsOfAWithdrawnFileReadNothingAndMarkNothing) {
  const auto removed = copy("removed.jpg");
  const auto kept = copy("kept.jpg");
  std::shared_ptr<Node> removedNode, keptNode;
  const auto observer = std::make_shared<testing::RecordingObserver>();
  {
    testing::QueueHold hold;  // the first reads wait behind it
    removedNode = FileNode::make("removed.jpg", removed, "");
    keptNode = FileNode::make("kept.jpg", kept, "");
    DataCoordinator::shared().queue().addOperation(DataCoordinator::operationFor(removedNode, MetadataSource::imageIO));
    removedNode->addDataObserver(observer, "City");
    DataCoordinator::shared().withdraw(std::vector{removedNode});
  }
  testing::waitForQueuedReads();
  main->drain();
  EXPECT_TRUE(observer->updates.empty()) << "the file was read";
  EXPECT_FALSE(hasValues(removed));
  EXPECT_FALSE(MetadataStorage::shared().boolValueExistsAndIsTrue(removed, "retrieved", MetadataSource::imageIO));
  EXPECT_EQ(eventsOf(removed), std::vector<std::string>{"remove"});
  EXPECT_EQ(keptNode->getStringValueSync("City"), "Sydney");
  EXPECT_EQ(eventsOf(kept), std::vector<std::string>{"add"});

  // Asked for a value, or read again after a write, once it has left the list: it stays unread.
  EXPECT_EQ(removedNode->getStringValueSync("City"), "Null");
  DataCoordinator::shared().invalidateData(removedNode);
  EXPECT_FALSE(hasValues(removed));
  EXPECT_EQ(eventsOf(removed), std::vector<std::string>{"remove"});
}

// A read of a source that signals when it has begun and ends when the test lets it.
class HeldRead : public RetrievalOperation {
 public:
  explicit HeldRead(std::shared_ptr<Node> node) : RetrievalOperation(std::move(node), MetadataSource::imageIO, &read) {}
  static void read(const std::shared_ptr<Node>&) {
    std::unique_lock lock(mutex);
    begun = true;
    changed.notify_all();
    changed.wait(lock, [] { return released; });
  }
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline bool begun = false;
  static inline bool released = false;
};

// A folder removed and added back while a read of its old node runs: when that read ends, and when
// a late write of the old node asks for it to be read again, the new node's values and marker stay.
TEST_F(WithdrawalTest, TheEndOfAWithdrawnNodesReadLeavesTheNewNodeOfItsPathAlone) {
  const auto path = copy("back.jpg");
  const std::shared_ptr<Node> old = FileNode::make("back.jpg", path, "");
  testing::waitForQueuedReads();
  const auto held = std::make_shared<HeldRead>(old);
  std::thread reading([&] { held->main(); });
  {
    std::unique_lock lock(HeldRead::mutex);
    HeldRead::changed.wait(lock, [] { return HeldRead::begun; });
  }
  DataCoordinator::shared().withdraw(std::vector{old});
  const auto again = FileNode::make("back.jpg", path, "");
  testing::waitForQueuedReads();
  ASSERT_EQ(again->getStringValueSync("City"), "Sydney");
  ASSERT_NE(again->getStringValueSync("size_in_bytes"), "Null");
  {
    std::lock_guard lock(HeldRead::mutex);
    HeldRead::released = true;
  }
  HeldRead::changed.notify_all();
  reading.join();
  DataCoordinator::shared().invalidateData(old);
  main->drain();

  auto& storage = MetadataStorage::shared();
  EXPECT_TRUE(storage.boolValueExistsAndIsTrue(path, "retrieved", MetadataSource::exifTool));
  EXPECT_TRUE(storage.boolValueExistsAndIsTrue(path, "retrieved", MetadataSource::basicInformation));
  EXPECT_EQ(storage.getStringValue(path, "City", MetadataSource::exifTool), "Sydney");
  EXPECT_EQ(eventsOf(path), (std::vector<std::string>{"add", "remove", "add"}));
}

TEST_F(WithdrawalTest, AReadFileThatLeavesIsForgottenAndReadAgainWhenListedAgain) {
  const auto path = copy("again.jpg");
  const std::shared_ptr<Node> first = FileNode::make("again.jpg", path, "");
  testing::waitForQueuedReads();
  ASSERT_EQ(first->getStringValueSync("City"), "Sydney");

  DataCoordinator::shared().withdraw(std::vector{first});
  EXPECT_FALSE(hasValues(path));
  EXPECT_EQ(eventsOf(path), (std::vector<std::string>{"add", "remove"}));

  // Its source added again: a new node, read anew, and its marker back.
  const auto second = FileNode::make("again.jpg", path, "");
  testing::waitForQueuedReads();
  EXPECT_EQ(second->getStringValueSync("City"), "Sydney");
  EXPECT_EQ(eventsOf(path), (std::vector<std::string>{"add", "remove", "add"}));
}

}  // namespace
}  // namespace pellora
