#include "location/SelectionVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "catalogue/FileNode.h"

namespace pellora {
namespace {

// Nodes of files that are not there: their reads find nothing and are waited for at the end.
class SelectionVariableTest : public testing::NodeTestBase {
 protected:
  static std::shared_ptr<Node> file(const std::string& path) { return FileNode::make("IMG.jpg", path, ""); }
  std::shared_ptr<SelectionVariable> selection = std::make_shared<SelectionVariable>();
};

// Every listener, the first one too, hears the membership of the selection just assigned, also when
// a listener assigns again in the middle of a pass; the same nodes assigned again keep it.
TEST_F(SelectionVariableTest, EveryListenerFindsTheFilesJustAssigned) {
  const auto one = file("/selection/IMG1.jpg");
  const auto two = file("/selection/IMG2.jpg");
  std::vector<std::string> heard;
  selection->addColdListener([&](const auto& nodes) {
    heard.push_back(std::to_string(nodes.size()) + (selection->holds(*one) ? " one" : "") +
                    (selection->holds(*two) ? " two" : ""));
    if (nodes.size() == 2 && nodes[1] == two) selection->setValue({two});
  });
  selection->setValue({one});
  selection->setValue({one, two});
  selection->setValue(selection->value());
  EXPECT_EQ(heard, (std::vector<std::string>{"1 one", "2 one two", "1 two", "1 two"}));
  EXPECT_EQ(selection->paths().size(), 1u);

  // By the path: another node of the file counts, a path twice is one file.
  selection->setValue({one, file("/selection/IMG1.jpg")});
  EXPECT_TRUE(selection->holds(*file("/selection/IMG1.jpg")));
  EXPECT_FALSE(selection->holds(*file("/selection/IMG01.jpg")));
  EXPECT_EQ(selection->paths().size(), 1u);
}

}  // namespace
}  // namespace pellora
