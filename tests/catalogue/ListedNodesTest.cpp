// What the file list lets go when it changes: the nodes of paths a new list lacks, whatever scan
// made them, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NodeTesting.h"
#include "catalogue/FileNode.h"
#include "catalogue/ListedNodes.h"

namespace pellora {
namespace {
using testing::NodeTestBase;

std::shared_ptr<Node> node(const std::string& path) {
  return FileNode::make(path.substr(path.rfind('/') + 1), path, "");
}

std::vector<std::string> pathsOf(const std::vector<std::shared_ptr<Node>>& nodes) {
  std::vector<std::string> paths;
  for (const auto& each : nodes) paths.push_back(each->absolutePath);
  return paths;
}

TEST_F(NodeTestBase, ANewListLetsGoOfThePathsItLacksFromEveryEarlierScan) {
  const std::string a = testing::missingFile("a.jpg"), b = testing::missingFile("b.jpg"),
                    c = testing::missingFile("c.jpg");
  ListedNodes listed;
  const std::vector<std::shared_ptr<Node>> first{node(a), node(b)};
  EXPECT_TRUE(listed.makeCurrent(first).empty());

  // A second scan of the same sources and one more: new nodes for a and b, the old ones still held
  // (by a queued read, say) and not let go while their paths are listed.
  const std::vector<std::shared_ptr<Node>> second{node(a), node(b), node(c)};
  EXPECT_TRUE(listed.makeCurrent(second).empty());
  EXPECT_FALSE(first[0]->isWithdrawn() || first[1]->isWithdrawn());

  // A re-sort hands in the same nodes again: nothing goes.
  const std::vector<std::shared_ptr<Node>> resorted{second[2], second[1], second[0]};
  EXPECT_TRUE(listed.makeCurrent(resorted).empty());

  // A cancelled scan's node of a new path waits for the next list.
  const auto cancelled = node(testing::missingFile("d.jpg"));
  listed.addUnlisted(std::vector{cancelled});
  EXPECT_FALSE(cancelled->isWithdrawn());

  // b's source is removed: both nodes of b go, the first scan's too, and the cancelled scan's.
  const std::vector<std::shared_ptr<Node>> third{node(a), node(c)};
  auto letGo = pathsOf(listed.makeCurrent(third));
  std::sort(letGo.begin(), letGo.end());
  std::vector<std::string> expected{b, b, cancelled->absolutePath};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(letGo, expected);
  EXPECT_TRUE(first[1]->isWithdrawn() && second[1]->isWithdrawn() && cancelled->isWithdrawn());
  EXPECT_FALSE(first[0]->isWithdrawn() || second[0]->isWithdrawn() || second[2]->isWithdrawn());

  // Every source removed: the rest goes, each node once; b's nodes are not let go again.
  EXPECT_EQ(listed.makeCurrent({}).size(), 5u);  // a three times, c twice
  EXPECT_TRUE(listed.makeCurrent({}).empty());
  for (const auto& each : {first[0], second[0], second[2], third[0], third[1]}) EXPECT_TRUE(each->isWithdrawn());
}

TEST_F(NodeTestBase, ANodeNoOneHoldsIsForgotten) {
  ListedNodes listed;
  const std::string path = testing::missingFile("gone.jpg");
  std::weak_ptr<Node> weak;
  {
    const std::vector<std::shared_ptr<Node>> list{node(path)};
    weak = list[0];
    listed.makeCurrent(list);
  }
  // Its first read holds it too, until that read and the signal of its end are done.
  EXPECT_TRUE(main->runUntil([&] { return weak.expired(); }, 10));
  EXPECT_TRUE(listed.makeCurrent({}).empty());
}

}  // namespace
}  // namespace pellora
