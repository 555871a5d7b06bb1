#pragma once
// The editors' two combined-value requests over the selection, one after the other: the first
// key, once its values are there the second, and 0.01 seconds after that the editor's update.
// While a selection not yet shown waits for a file's value being read, the editor is told at once,
// so that it never goes on showing the values of the files selected before. Replacing the pair
// ends the old one, and a late answer of a replaced pair is dropped. Also
// tells whether a selection differs from the one seen last; the update is told whether the
// selection changed since the last update, so a change is never lost to a pair replaced before
// its update ran. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellora {

class MultiNodeCombinedValuesRequest;
class Node;

class ChainedValuesRequests {
 public:
  using Nodes = std::vector<std::shared_ptr<Node>>;

  ChainedValuesRequests();

  // Records the selection; true when it differs from the last one, and for the first.
  bool recordSelection(const Nodes& selection);
  // The selection recorded last; empty before the first.
  const Nodes& recordedSelection() const;

  // The last recorded selection's values have reached the editor's update (from within the update
  // on). Until then the editor shows that it waits, or, for the 0.01 seconds before an update, what
  // the selection before held: nothing of it is written.
  bool selectionShown() const;

  // Starts a new pair; `nodes` is asked for the current selection at each step. `ready` hears
  // whether a recorded selection changed since the last update. `waiting` runs, before the step
  // that found it returns, whenever a step must wait for a file's value while the recorded
  // selection is not shown yet.
  void replace(std::function<Nodes()> nodes, std::string firstKey, std::string secondKey,
               std::function<void(bool selectionChanged)> ready, std::function<void()> waiting);

  // The latest requests; absent until made.
  std::shared_ptr<MultiNodeCombinedValuesRequest> first() const;
  std::shared_ptr<MultiNodeCombinedValuesRequest> second() const;

 private:
  struct State;
  const std::shared_ptr<State> state_;
  std::optional<Nodes> previousSelection_;
};

}  // namespace pellora
