#pragma once
// The file selection's variable: the selected nodes, and which files they are by absolute path,
// taken at each assignment before any listener runs, so that whatever a listener asks (the map's
// colours, the tables) answers for the selection just assigned, whichever listener runs first.
// Looking a file up costs one hash, however many files are selected. Main thread only.
#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

class Node;

class SelectionVariable : public StraightReadWriteVariable<std::vector<std::shared_ptr<Node>>> {
 public:
  using Nodes = std::vector<std::shared_ptr<Node>>;

  SelectionVariable() : StraightReadWriteVariable<Nodes>(Nodes{}) {}

  void setValue(Nodes newValue) override;

  // Whether a node of the file is selected, by its absolute path.
  bool holds(const Node& node) const;
  // The selected files' absolute paths, each once.
  const std::unordered_set<std::string_view>& paths() const { return paths_; }

 private:
  // The nodes the paths were taken from (which keeps the nodes and their paths alive).
  Nodes indexed_;
  std::unordered_set<std::string_view> paths_;
};

}  // namespace pellora
