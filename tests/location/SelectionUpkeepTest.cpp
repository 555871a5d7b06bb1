#include "location/SelectionUpkeep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "catalogue/FileNode.h"
#include "location/DataModel.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/MainQueue.h"

namespace pellora {
namespace {

class SelectionUpkeepTest : public testing::NodeTestBase {
 protected:
  void TearDown() override {
    hold.release();
    NodeTestBase::TearDown();
  }
  std::shared_ptr<Node> file(const std::string& path) { return FileNode::make("IMG.jpg", path, ""); }
  testing::QueueHold hold;  // the nodes' first reads stay queued
  DataModel model;
};

// Membership goes by the absolute path (a node made anew for a listed file counts), and follows
// every assignment, also when asked from a listener of the selection.
TEST_F(SelectionUpkeepTest, TellsWhetherAFileIsSelectedAfterEachAssignment) {
  const auto one = file("/upkeep/IMG1.jpg");
  const auto padded = file("/upkeep/IMG01.jpg");  // the same padded sort path as IMG1.jpg
  const auto again = file("/upkeep/IMG1.jpg");
  EXPECT_FALSE(model.isSelected(*one));
  std::vector<bool> heard;
  model.selectedNodes->addColdListener([&](const auto&) { heard.push_back(model.isSelected(*one)); });
  model.selectedNodes->setValue({one});
  EXPECT_TRUE(model.isSelected(*again));
  EXPECT_FALSE(model.isSelected(*padded));
  model.selectedNodes->setValue({padded});
  EXPECT_FALSE(model.isSelected(*one));
  EXPECT_TRUE(model.isSelected(*padded));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// A burst of requests (one per written file) shares one assignment; a request after an assignment
// always leads to another one, so the last written file is shown.
TEST_F(SelectionUpkeepTest, ABurstOfReassignmentsSharesOneAndTheLastIsNeverLost) {
  const auto photo = file("/upkeep/burst.jpg");
  model.selectedNodes->setValue({photo});
  int assignments = 0;
  model.selectedNodes->addColdListener([&](const auto& nodes) {
    ++assignments;
    EXPECT_EQ(nodes.size(), 1u);
  });
  for (int i = 0; i < 500; ++i) model.reassignSelectionSoon();
  EXPECT_EQ(assignments, 0) << "not inside the caller's step";
  ASSERT_TRUE(main->runUntil([&] { return assignments == 1; }, 10));
  main->drain();
  EXPECT_EQ(assignments, 1);

  for (int i = 0; i < 500; ++i) model.reassignSelectionSoon();
  ASSERT_TRUE(main->runUntil([&] { return assignments == 2; }, 10));
  EXPECT_EQ(model.selectionReassignmentCount(), 2u);
}

// A main queue on the test's own clock: work posted for later comes due as the test moves the clock
// on, so what a pace of writes leads to never depends on how fast the machine is.
class SteppedMainExecutor : public platform::MainExecutor {
 public:
  double now = 0;

  void post(std::function<void()> work) override { postAfter(0, std::move(work)); }
  void postAfter(double seconds, std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    work_.emplace(std::pair{now + std::max(0.0, seconds), sequence_++}, std::move(work));
  }
  // Runs the work due by `time` in order, the clock at each one's time; the clock never goes back.
  void runUntil(double time) {
    for (;;) {
      std::function<void()> work;
      {
        std::lock_guard lock(mutex_);
        if (work_.empty() || work_.begin()->first.first > time) break;
        auto due = work_.extract(work_.begin());
        now = std::max(now, due.key().first);
        work = std::move(due.mapped());
      }
      work();
    }
    now = std::max(now, time);
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> work_;
  std::uint64_t sequence_ = 0;
};

// Files written 0.3 seconds apart, as the write engine paces them, into a selection that takes the
// views 0.2 seconds to go over: after each assignment the upkeep rests three times as long as it
// took, so the files written meanwhile share the next one, and the last file is still followed by one.
TEST_F(SelectionUpkeepTest, WritesPacedAsTheWriteEngineWritesShareTheAssignmentsOfACostlySelection) {
  const auto clock = std::make_shared<SteppedMainExecutor>();
  platform::MainQueue::install(clock);
  const auto selection = std::make_shared<SelectionUpkeep::Selection>(std::vector{file("/upkeep/paced.jpg")});
  const auto upkeep = SelectionUpkeep::make(selection, [&] { return clock->now; });
  std::vector<double> assignedAt;
  selection->addColdListener([&](const auto&) {
    assignedAt.push_back(clock->now);
    clock->now += 0.2;  // the views going over the selection
  });
  constexpr int writes = 10;
  for (int i = 0; i < writes; ++i) {
    clock->runUntil(0.3 * i);
    upkeep->reassignSoon();
  }
  clock->runUntil(60);
  EXPECT_LE(assignedAt.size(), std::size_t{writes / 2}) << "the selection assigned again after each write";
  ASSERT_FALSE(assignedAt.empty());
  EXPECT_GE(assignedAt.back(), 0.3 * (writes - 1)) << "the last written file is not shown";
  EXPECT_EQ(upkeep->reassignmentCount(), assignedAt.size());
  platform::MainQueue::install(main);
}

}  // namespace
}  // namespace pellora
