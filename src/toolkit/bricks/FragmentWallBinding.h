#pragma once
// Hides or shows a fragment as a variable says: once activated, every value of the variable (the
// current one at once) sets the fragment's visibility priority in its fragment stack, "not
// visible" when the closure says hide and "must hold" otherwise. A fragment outside a fragment
// stack is left alone. The listener stays as long as the variable lives; it holds the fragment
// weakly.
#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "toolkit/bricks/Binding.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/variables/AnyReadOnlyVariable.h"

namespace pellora {

template <typename T>
class FragmentWallBinding : public Binding {
 public:
  using ShouldHideClosure = std::function<bool(const T&)>;

  FragmentWallBinding(std::shared_ptr<FragmentWall> fragmentWall, AnyReadOnlyVariable<T> variable,
                      ShouldHideClosure shouldHideClosure)
      : fragmentWall(std::move(fragmentWall)),
        variable(std::move(variable)),
        shouldHideClosure(std::move(shouldHideClosure)) {
    platform::debugLog("frag wall bind - init 1");
    platform::debugLog("frag wall bind - init 2");
    platform::debugLog("frag wall bind - init 3");
  }

  const std::shared_ptr<FragmentWall> fragmentWall;
  AnyReadOnlyVariable<T> variable;
  const ShouldHideClosure shouldHideClosure;

  std::shared_ptr<Binding> activate() override {
    variable.addHotListener([wall = std::weak_ptr<FragmentWall>(fragmentWall), hide = shouldHideClosure](const T& value) {
      const auto fragment = wall.lock();
      if (fragment == nullptr) return;
      auto* stack = dynamic_cast<FragmentStackView*>(fragment->superview());
      if (stack == nullptr) return;
      stack->setVisibilityPriority(hide(value) ? platform::stackViewVisibilityPriority::notVisible
                                               : platform::stackViewVisibilityPriority::mustHold,
                                   *fragment);
    });
    return shared_from_this();
  }
};

}  // namespace pellora
