#include "location/SelectionUpkeep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "catalogue/FileNode.h"
#include "location/DataModel.h"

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

}  // namespace
}  // namespace pellora
