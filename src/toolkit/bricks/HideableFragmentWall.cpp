/*
 * Installs a hideable fragment in its stack. It registers a default for each key that has an
 * initial value and gives each key its own user-defaults observer, whose callback re-runs the hide
 * expression. It then sets the fragment's visibility priority in the stack. The stack is held
 * weakly.
 */
#include "toolkit/bricks/HideableFragmentWall.h"

#include "platform/core/Log.h"
#include "toolkit/bricks/FragmentStackView.h"

namespace pellora {

using platform::UserDefaults;
namespace visibility = platform::stackViewVisibilityPriority;

void HideableFragmentWall::install(FragmentStackView& parentStackView) {
  parentStackView_ = parentStackView.weak_from_this();
  // initialValues is read by key position, so it may be longer than storageKeys but not shorter; a
  // shorter list stops the program.
  if (initialValues.size() < storageKeys.size()) {
    platform::fatal("HideableFragmentWall needs an initial value (or none) for each storage key", "FragmentWall");
  }
  UserDefaults& defaults = UserDefaults::standard();
  for (std::size_t i = 0; i < storageKeys.size(); ++i) {
    if (initialValues[i]) defaults.registerDefaults({{storageKeys[i], *initialValues[i]}});
    // The responders go with the fragment, and their observation with them.
    kvoResponders_.push_back(std::make_unique<KVOResponder>(
        storageKeys[i], defaults, false, [this](UserDefaults&, const std::string&) { update(); }));
  }
  // At install only the hide case is applied; a shown fragment keeps the stack's existing priority
  // until the first key change.
  if (shouldHideExpression(storageKeys)) parentStackView.setVisibilityPriority(visibility::notVisible, *this);
}

FragmentStackView* HideableFragmentWall::parentStackView() const {
  return static_cast<FragmentStackView*>(parentStackView_.lock().get());
}

void HideableFragmentWall::update() {
  FragmentStackView* stack = parentStackView();
  // Once the stack is gone, changes to the keys do nothing.
  if (stack == nullptr) return;
  const bool hide = shouldHideExpression(storageKeys);
  // Each change re-evaluates the expression over all keys, not just the one that changed.
  stack->setVisibilityPriority(hide ? visibility::notVisible : visibility::mustHold, *this);
}

}  // namespace pellora
