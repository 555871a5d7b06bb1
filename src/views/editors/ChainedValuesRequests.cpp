/*
 * Runs the two requests as a chain kept in a shared State: a generation counter, the
 * pending-change flag and the two latest requests. Every closure holds only a weak pointer to that
 * State plus the generation it was made for. Once the owner is gone or replace() has run again,
 * its callbacks return without effect. recordSelection() sets the pending flag, and the chain's
 * last step reads it, clears it and calls `ready`.
 */
#include "views/editors/ChainedValuesRequests.h"

#include <algorithm>
#include <utility>

#include "catalogue/MultiNodeCombinedValuesRequest.h"
#include "catalogue/Node.h"
#include "platform/core/MainQueue.h"

namespace pellora {

// Held through a shared pointer so the closures can hold it weakly: if the owner is destroyed
// first, their lock fails and they do nothing.
struct ChainedValuesRequests::State {
  unsigned generation = 0;
  // A selection change not yet shown: a pair replaced before its update hands it to the next.
  bool changePending = false;
  std::shared_ptr<MultiNodeCombinedValuesRequest> first;
  std::shared_ptr<MultiNodeCombinedValuesRequest> second;
};

ChainedValuesRequests::ChainedValuesRequests() : state_(std::make_shared<State>()) {}

bool ChainedValuesRequests::recordSelection(const Nodes& selection) {
  // Nodes compare by value, not by pointer, and a different length counts as a change; with
  // nothing recorded yet the answer is true.
  const bool changed =
      !previousSelection_ || !std::equal(selection.begin(), selection.end(), previousSelection_->begin(),
                                         previousSelection_->end(), [](const auto& a, const auto& b) { return *a == *b; });
  previousSelection_ = selection;
  // Or-ed in and never cleared here: two changes before one update still reach `ready` as a single
  // true, and only the chain's last step clears it.
  state_->changePending = state_->changePending || changed;
  return changed;
}

const ChainedValuesRequests::Nodes& ChainedValuesRequests::recordedSelection() const {
  // A function-local static, so the returned reference stays valid after the call.
  static const Nodes none;
  return previousSelection_ ? *previousSelection_ : none;
}

bool ChainedValuesRequests::selectionShown() const { return !state_->changePending; }

std::shared_ptr<MultiNodeCombinedValuesRequest> ChainedValuesRequests::first() const { return state_->first; }
std::shared_ptr<MultiNodeCombinedValuesRequest> ChainedValuesRequests::second() const { return state_->second; }

void ChainedValuesRequests::replace(std::function<Nodes()> nodes, std::string firstKey, std::string secondKey,
                                    std::function<void(bool selectionChanged)> ready, std::function<void()> waiting) {
  // The old pair is ended before the counter moves on; any answer it still delivers is dropped by
  // the generation check below.
  for (const auto& request : {state_->first, state_->second}) {
    if (request) request->terminate();
  }
  // Example: closures made while the counter is 3 find 4 after the next replace(), so current()
  // gives them null.
  const unsigned generation = ++state_->generation;
  auto current = [weak = std::weak_ptr<State>(state_), generation]() -> std::shared_ptr<State> {
    auto state = weak.lock();
    return state && state->generation == generation ? state : nullptr;
  };
  // What the editor shows still belongs to the files before: it shows that it waits instead.
  auto tellWaiting = [current, waiting](const MultiNodeCombinedValuesRequest& request) {
    const auto state = current();
    if (state && state->changePending && request.waitingCount() > 0) waiting();
  };
  // A ready closure may run before make() returns: each next step waits for the main queue.
  state_->first = MultiNodeCombinedValuesRequest::make(
      nodes(), firstKey, MetadataSource::exifTool,
      [current, nodes, secondKey = std::move(secondKey), ready = std::move(ready), tellWaiting] {
        platform::MainQueue::async([current, nodes, secondKey, ready, tellWaiting] {
          const auto state = current();
          if (!state) return;
          // The second request is made only once the first has its values, and it is stored so
          // that second() returns it.
          state->second = MultiNodeCombinedValuesRequest::make(nodes(), secondKey, MetadataSource::exifTool,
                                                               [current, ready] {
                                                                 platform::MainQueue::asyncAfter(0.01, [current, ready] {
                                                                   const auto state = current();
                                                                   if (!state) return;
                                                                   // Read and cleared before `ready` runs, so each
                                                                   // change is reported to exactly one update.
                                                                   const bool changed = state->changePending;
                                                                   state->changePending = false;
                                                                   ready(changed);
                                                                 });
                                                               });
          // Called after make() has returned, so state->second is already set when it is read
          // here.
          tellWaiting(*state->second);
        });
      });
  // Uses state_ directly; the generation just set is current here.
  tellWaiting(*state_->first);
}

}  // namespace pellora
