#pragma once
// What a build made: the top-level views, the bindings by view and by tag, and the deferred code
// blocks. The caller places the views, activates the assembly once (prepare blocks such as layout,
// then every binding) and may finalize it afterwards.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/View.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/CodeBlock.h"
#include "toolkit/bricks/LayoutTag.h"

namespace pellora {

using BindingsByTag = std::map<LayoutTagPtr, BindingPtr, LayoutTagLess>;

// Bindings keyed by view identity, kept in the order they were first recorded.
class BindingsByView {
 public:
  using Entry = std::pair<std::shared_ptr<platform::View>, BindingPtr>;

  BindingPtr find(const platform::View& view) const;
  // Records the binding of the view; none removes the view's entry.
  void set(const std::shared_ptr<platform::View>& view, BindingPtr binding);
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};

class Assembly : public std::enable_shared_from_this<Assembly> {
 public:
  Assembly(std::vector<std::shared_ptr<platform::View>> views, BindingsByTag bindingsByTag,
           BindingsByView bindingsByView, std::vector<std::shared_ptr<Unbindable>> unbindables,
           std::vector<CodeBlock> codeBlocks);

  // The views of the top-level directives, in directive order.
  const std::vector<std::shared_ptr<platform::View>> views;
  // Under each tagged view's first tag, its binding.
  const BindingsByTag bindingsByTag;
  const BindingsByView bindingsByView;
  // The activated bindings that can be unbound; filled by activate().
  std::vector<std::shared_ptr<Unbindable>> unbindables;
  // In the order their decorators were applied: parents before children.
  const std::vector<CodeBlock> codeBlocks;

  CodeExecutionPhase currentPhase() const { return currentPhase_; }

  // The first time only: runs the prepare blocks.
  Assembly& prepare();
  // Prepares, then activates every binding in the order recorded. A second call runs no block but
  // activates the bindings again.
  Assembly& activate();
  // After activation, the first time only: runs the finalize blocks.
  Assembly& finalize();

 private:
  void run(CodeExecutionPhase phase);

  CodeExecutionPhase currentPhase_ = CodeExecutionPhase::buildAndLayout;
};

}  // namespace pellora
