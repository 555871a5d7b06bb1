// The hand-over of new map markers from reader threads to the main thread: when it asks the main
// thread for a hand-over, and that a run of markers read on a reader's thread lands in its own
// entries while the main thread takes the changes before it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "views/map/Marker.h"
#include "views/map/MarkerHandOver.h"

namespace pellora {
namespace {
using platform::LocationCoordinate2D;
using NewMarker = MarkerHandOver::NewMarker;

int fileCounter = 0;

// A file whose extract-script values place it at the coordinate.
std::shared_ptr<Node> file(LocationCoordinate2D at) {
  const std::string name = "marker" + std::to_string(++fileCounter) + ".jpg";
  const std::string path = "/hand-over-test/" + name;
  auto& storage = MetadataStorage::shared();
  storage.storeString(path, MetadataSource::exifTool, "GPSLatitude#", std::to_string(at.latitude));
  storage.storeString(path, MetadataSource::exifTool, "GPSLongitude#", std::to_string(at.longitude));
  return Node::make(name, path, name);
}

std::vector<std::shared_ptr<Node>> files(std::size_t count, LocationCoordinate2D at) {
  std::vector<std::shared_ptr<Node>> made;
  for (std::size_t i = 0; i < count; ++i) made.push_back(file(at));
  return made;
}

// A new marker of the file, not read yet.
MarkerHandOver::Change unread(const std::shared_ptr<Node>& node) { return NewMarker{node, std::nullopt, false}; }

const NewMarker& marker(const MarkerHandOver::Change& change) { return std::get<NewMarker>(change); }

// The hand-over that finds nothing ends the hand-overs; a change after that quiet spell asks for a
// new one, and the main thread gets it, read.
TEST(MarkerHandOver, AChangeAfterAHandOverThatFoundNothingAsksForAnother) {
  int posts = 0;
  MarkerHandOver handOver([&] { ++posts; });
  for (const auto& node : files(2, {10, 20})) handOver.add(unread(node));
  EXPECT_EQ(posts, 1) << "one hand-over is enough while it is queued";
  EXPECT_EQ(handOver.take().size(), 2u);
  EXPECT_TRUE(handOver.take().empty());
  EXPECT_EQ(posts, 1);

  const auto later = file({30, 40});
  handOver.add(unread(later));
  EXPECT_EQ(posts, 2) << "the marker after the quiet spell never reaches the main thread";
  const auto taken = handOver.take();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(marker(taken[0]).node, later);
  EXPECT_EQ(marker(taken[0]).coordinate, (LocationCoordinate2D{30, 40}));
}

// A reader hands over two runs of markers; the main thread takes the changes while the second run
// is being read on the reader's thread (held there), and more markers arrive behind that run. The
// run's coordinates go to the run's own markers, never to those behind it.
TEST(MarkerHandOver, ARunReadWhileTheChangesBeforeItAreTakenLandsInItsOwnMarkers) {
  constexpr std::size_t run = 256;  // the hand-over's run length
  const LocationCoordinate2D firstAt{1, 2}, secondAt{10, 20}, behindAt{30, 40};
  const auto first = files(run, firstAt);
  const auto second = files(run, secondAt);
  const auto behind = files(run, behindAt);
  std::map<const Node*, LocationCoordinate2D> placed;
  for (const auto& [nodes, at] : {std::pair{&first, firstAt}, {&second, secondAt}, {&behind, behindAt}}) {
    for (const auto& node : *nodes) placed[node.get()] = at;
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool secondBegun = false, secondLet = false;
  MarkerHandOver handOver([] {}, [&](std::span<const std::string_view> paths) {
    if (!paths.empty() && paths.front() == second.front()->absolutePath) {
      std::unique_lock lock(mutex);
      secondBegun = true;
      changed.notify_all();
      changed.wait(lock, [&] { return secondLet; });
    }
    return Marker::storedCoordinates(paths);
  });
  std::thread reader([&] {
    for (const auto* nodes : {&first, &second}) {
      for (const auto& node : *nodes) handOver.add(unread(node));
    }
  });
  bool begun = false;
  {
    std::unique_lock lock(mutex);
    begun = changed.wait_for(lock, std::chrono::seconds(60), [&] { return secondBegun; });
  }
  std::vector<MarkerHandOver::Change> taken = handOver.take();
  const std::size_t takenDuringTheRead = taken.size();
  for (const auto& node : behind) handOver.add(unread(node));
  {
    std::lock_guard lock(mutex);
    secondLet = true;
  }
  changed.notify_all();
  reader.join();
  for (auto& change : handOver.take()) taken.push_back(std::move(change));

  ASSERT_TRUE(begun) << "the second run was never read on the reader's thread";
  EXPECT_EQ(takenDuringTheRead, run) << "the main thread took more than the changes before the run being read";
  ASSERT_EQ(taken.size(), 3 * run);
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const NewMarker& handed = marker(taken[i]);
    ASSERT_EQ(handed.node, (i < run ? first[i] : i < 2 * run ? second[i - run] : behind[i - 2 * run])) << i;
    ASSERT_TRUE(handed.read) << i;
    const LocationCoordinate2D at = placed.at(handed.node.get());
    ASSERT_EQ(handed.coordinate, at) << "change " << i << " at " << at.latitude << ", " << at.longitude << " read as "
                                     << (handed.coordinate ? std::to_string(handed.coordinate->latitude) : "none");
  }
}

}  // namespace
}  // namespace pellora
