#include "location/SelectionVariable.h"

#include <algorithm>
#include <utility>

#include "catalogue/Node.h"

namespace pellora {

void SelectionVariable::setValue(Nodes newValue) {
  // The same nodes assigned again (after a write) keep their paths: only a new list is indexed.
  if (!std::equal(newValue.begin(), newValue.end(), indexed_.begin(), indexed_.end())) {
    indexed_ = newValue;
    paths_.clear();
    paths_.reserve(indexed_.size());
    for (const auto& node : indexed_) {
      if (node) paths_.insert(node->absolutePath);
    }
  }
  StraightReadWriteVariable<Nodes>::setValue(std::move(newValue));
}

bool SelectionVariable::holds(const Node& node) const { return paths_.contains(node.absolutePath); }

}  // namespace pellora
