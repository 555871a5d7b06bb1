#pragma once
// The code blocks that modifiers make: a closure over the typed view and binding, and the naming of
// a view after a tag.
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "toolkit/bricks/CodeBlock.h"
#include "toolkit/bricks/LayoutTag.h"

namespace pellora {

// Calls the closure with the view as the directive's view kind (the directive built it, so it is
// one) and the binding as the directive's binding kind when it is one.
template <class ViewKind, class BindingKind>
class StandardCodeBlockExecutable : public CodeBlockExecutable {
 public:
  using Closure = std::function<void(ViewKind& view, BindingKind* binding, Assembly* assembly)>;
  explicit StandardCodeBlockExecutable(Closure closure) : closure(std::move(closure)) {}

  void execute(platform::View& view, Binding* binding, Assembly* assembly) const override {
    auto* typed = dynamic_cast<ViewKind*>(&view);
    if (typed == nullptr) {
      platform::fatal("code block given a view of another kind: " + view.itemDescription(), "BuildDirectivesCore");
    }
    closure(*typed, dynamic_cast<BindingKind*>(binding), assembly);
  }

  const Closure closure;
};

// Sets the view's identifier, accessibility identifier and accessibility label to the tag's name.
class AccessibilityIdentifierExecutable : public CodeBlockExecutable {
 public:
  explicit AccessibilityIdentifierExecutable(LayoutTagPtr tag) : tag(std::move(tag)) {}

  void execute(platform::View& view, Binding*, Assembly*) const override {
    view.setIdentifier(tag->description());
    view.setAccessibilityIdentifier(tag->description());
    view.setAccessibilityLabel(tag->description());
  }

  const LayoutTagPtr tag;
};

}  // namespace pellora
