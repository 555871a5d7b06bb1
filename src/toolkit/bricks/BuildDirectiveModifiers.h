#pragma once
// The modifiers of every directive: each returns the directive with one more decorator or tag,
// appended so that decorators run in the order the modifiers were written. A directive of value
// kind is returned as a changed copy (the original stays as it was); one of reference kind is
// changed in place and returned itself. Directive kinds inherit this with their own type, the
// view kind they build and their binding kind.
#include <concepts>
#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/ui/Color.h"
#include "toolkit/bricks/BrickType.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/CodeBlockExecutables.h"
#include "toolkit/bricks/LayoutDirective.h"
#include "toolkit/bricks/ViewCaptureReference.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

enum class DirectiveSemantics { value, reference };

template <class Self, class ViewKind, class BindingKind = NullBinding,
          DirectiveSemantics semantics = DirectiveSemantics::value>
class BuildDirectiveModifiers {
 public:
  using View = ViewKind;
  using B = BindingKind;
  using Handle = std::shared_ptr<Self>;
  using CodeClosure = typename StandardCodeBlockExecutable<ViewKind, BindingKind>::Closure;

  // Styles the built view, while building.
  Handle style(std::function<void(ViewKind&)> closure) {
    return code(CodeExecutionPhase::buildAndLayout,
                [closure = std::move(closure)](ViewKind& view, BindingKind*, Assembly*) { closure(view); });
  }

  // Runs the closure with the view, its binding and the assembly in the given phase.
  Handle code(CodeExecutionPhase codeBlockExecution, CodeClosure closure) {
    return appending(std::make_shared<CodeBlockDecorator>(
        codeBlockExecution, std::make_shared<StandardCodeBlockExecutable<ViewKind, BindingKind>>(std::move(closure))));
  }

  Handle small()
    requires std::derived_from<ViewKind, BrickType>
  {
    return style([](ViewKind& view) { view.small(); });
  }

  Handle mini()
    requires std::derived_from<ViewKind, BrickType>
  {
    return style([](ViewKind& view) { view.mini(); });
  }

  Handle backgroundColor(platform::Color color)
    requires std::derived_from<ViewKind, Wall>
  {
    return style([color](ViewKind& view) { view.setBackgroundColor(color); });
  }

  Handle horizontalContentHuggingPriority(platform::LayoutPriority priority) {
    return code(CodeExecutionPhase::buildAndLayout, [priority](ViewKind& view, BindingKind*, Assembly*) {
      view.setContentHuggingPriority(priority, platform::Orientation::horizontal);
    });
  }

  // Stores the built view under the reference's key and names it after the key, while building.
  Handle capture(std::shared_ptr<const ViewCaptureReference> reference) {
    return code(CodeExecutionPhase::buildAndLayout,
                [reference = std::move(reference)](ViewKind& view, BindingKind*, Assembly*) { reference->capture(view); });
  }

  // Adds the tag (the build registers it and names the view after it). The naming block it also
  // appends belongs to the activate phase, which never runs.
  Handle tag(LayoutTagPtr tag) {
    platform::debugLog("setTag '" + tag->description() + "'");
    Handle target = modifiable();
    target->tags.push_back(tag);
    target->decorators.push_back(std::make_shared<CodeBlockDecorator>(
        CodeExecutionPhase::activate, std::make_shared<AccessibilityIdentifierExecutable>(std::move(tag))));
    return target;
  }

  // The layout directives' constraints, made inside the built view when the assembly is activated.
  Handle layout(LayoutDirectiveList directives) {
    return code(CodeExecutionPhase::prepare, [directives = std::move(directives)](ViewKind& view, BindingKind*,
                                                                                  Assembly*) {
      applyLayoutDirectives(directives, view);
    });
  }

  // Constraints on the view itself, made while building.
  Handle applyToSelf(AutoLayoutClosure closure) {
    return appending(std::make_shared<ApplyToSelfAutoLayoutDecorator>(std::move(closure)));
  }
  Handle width(double constant) {
    return applyToSelf([constant](LayoutConstraintMaker& make) { make.width(constant); });
  }
  Handle height(double constant) {
    return applyToSelf([constant](LayoutConstraintMaker& make) { make.height(constant); });
  }

 protected:
  // The directive a modifier changes: a copy, or the directive itself.
  Handle modifiable() {
    Self& self = static_cast<Self&>(*this);
    if constexpr (semantics == DirectiveSemantics::reference) {
      return std::static_pointer_cast<Self>(self.shared_from_this());
    } else {
      return std::make_shared<Self>(self);
    }
  }

  Handle appending(DecoratorPtr decorator) {
    Handle target = modifiable();
    target->decorators.push_back(std::move(decorator));
    return target;
  }
};

}  // namespace pellora
