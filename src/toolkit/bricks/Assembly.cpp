/*
 * Holds what one build produced and steps it through its phases: buildAndLayout, then prepare,
 * then finalize, each running its own code blocks once. Bindings by view sit in a small vector
 * searched linearly, so lookup is by view identity and first-recorded order is kept. finalize acts
 * only once prepare has run.
 */
#include "toolkit/bricks/Assembly.h"

#include <algorithm>

namespace pellora {

BindingPtr BindingsByView::find(const platform::View& view) const {
  // Compares addresses, so only the very same view object matches.
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first.get() == &view; });
  return it != entries_.end() ? it->second : nullptr;
}

void BindingsByView::set(const std::shared_ptr<platform::View>& view, BindingPtr binding) {
  // shared_ptr equality also compares the pointers, so this matches by identity as find does.
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == view; });
  if (binding == nullptr) {
    if (it != entries_.end()) entries_.erase(it);
  } else if (it != entries_.end()) {
    // A replaced binding keeps the view's original position in the order.
    it->second = std::move(binding);
  } else {
    entries_.emplace_back(view, std::move(binding));
  }
}

Assembly::Assembly(std::vector<std::shared_ptr<platform::View>> views, BindingsByTag bindingsByTag,
                   BindingsByView bindingsByView, std::vector<std::shared_ptr<Unbindable>> unbindables,
                   std::vector<CodeBlock> codeBlocks)
    : views(std::move(views)),
      bindingsByTag(std::move(bindingsByTag)),
      bindingsByView(std::move(bindingsByView)),
      unbindables(std::move(unbindables)),
      codeBlocks(std::move(codeBlocks)) {}

void Assembly::run(CodeExecutionPhase phase) {
  for (const CodeBlock& block : codeBlocks) {
    // Blocks run in vector order, parents before children.
    if (block.phase == phase) block.executable->execute(*block.view, block.binding.get(), this);
  }
}

Assembly& Assembly::prepare() {
  // The phase check makes prepare run once; after finalize it no longer runs at all.
  if (currentPhase_ == CodeExecutionPhase::buildAndLayout) {
    currentPhase_ = CodeExecutionPhase::prepare;
    run(CodeExecutionPhase::prepare);
  }
  return *this;
}

Assembly& Assembly::activate() {
  prepare();
  for (const auto& [view, binding] : bindingsByView.entries()) {
    // Only results that are also Unbindable are kept; a NullBinding answers itself and is not.
    if (auto unbindable = std::dynamic_pointer_cast<Unbindable>(binding->activate())) {
      unbindables.push_back(std::move(unbindable));
    }
  }
  return *this;
}

Assembly& Assembly::finalize() {
  // Called before prepare, or a second time, this does nothing.
  if (currentPhase_ == CodeExecutionPhase::prepare) {
    currentPhase_ = CodeExecutionPhase::finalize;
    run(CodeExecutionPhase::finalize);
  }
  return *this;
}

}  // namespace pellora
