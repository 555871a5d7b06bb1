/*
 * Resolves where and how bricks are added: each container's factory inherits insets and brick size
 * from the nearest wall's factory above it, ending at the top-level factory. A single process-wide
 * slot holds the current factory, replaced by making a factory or adding a brick through one.
 * Adding a brick records it as the current view, keeps the one before as previous, installs it and
 * its constraints under the element-creation target, then names and sizes it.
 */
#include "toolkit/bricks/BricksFactory.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"
#include "toolkit/bricks/BrickType.h"
#include "toolkit/bricks/PopUpBricks.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

using platform::View;

namespace {
// The top-level insets, the last value every inset chain falls back to.
constexpr double topLevelInset = 8;

std::shared_ptr<BricksFactory>& currentFactory() {
  // A strong reference, so the factory made current stays alive until another one replaces it.
  static std::shared_ptr<BricksFactory> factory;
  return factory;
}

// The title a brick is named after: a button's, a label's text, a pull-down's first item.
std::string titleOf(const View& view) {
  if (const auto* popUp = dynamic_cast<const platform::PopUpButton*>(&view)) {
    // Only a pull-down with items has a title; a pop-up menu gets none.
    return popUp->pullsDown() && !popUp->itemTitles().empty() ? popUp->itemTitles().front() : std::string();
  }
  if (const auto* button = dynamic_cast<const platform::Button*>(&view)) return button->title();
  if (const auto* field = dynamic_cast<const platform::TextField*>(&view)) {
    // An editable field holds what the user types, so it gives no title.
    return field->isEditable() ? std::string() : field->stringValue();
  }
  return {};
}

void nameAfterTitle(View& brick) {
  // An identifier already set is kept; only unnamed bricks take their title.
  if (!brick.accessibilityIdentifier().empty()) return;
  const std::string title = titleOf(brick);
  if (title.empty()) return;
  brick.setAccessibilityIdentifier(title);
  brick.setAccessibilityLabel(title);
}

void applySize(View& brick, BrickSize size) {
  // Standard and inherited leave the brick's own size untouched.
  if (size != BrickSize::small && size != BrickSize::mini) return;
  if (auto* sized = dynamic_cast<BrickType*>(&brick)) {
    // A brick's own BrickType handling takes precedence over the generic control size.
    size == BrickSize::small ? sized->small() : sized->mini();
  } else if (auto* control = dynamic_cast<platform::Control*>(&brick)) {
    control->setControlSize(size == BrickSize::small ? platform::ControlSize::small : platform::ControlSize::mini);
  }
}
}  // namespace

// The top-level factory is made before any other, so that making it never takes the place of a
// factory made later as the current one.
std::shared_ptr<BricksFactory> BricksFactory::make() {
  // On the very first call this makes the top-level factory current; the new factory below then
  // replaces it.
  topLevel();
  std::shared_ptr<BricksFactory> factory(new BricksFactory());
  makeCurrent(factory);
  return factory;
}

std::shared_ptr<BricksFactory> BricksFactory::topLevel() {
  // The static initialiser runs once, so the top-level factory is made and made current only on
  // first use.
  static const std::shared_ptr<BricksFactory> factory = [] {
    std::shared_ptr<BricksFactory> made(new BricksFactory());
    made->horizontalInset = topLevelInset;
    made->verticalInset = topLevelInset;
    makeCurrent(made);
    return made;
  }();
  return factory;
}

std::shared_ptr<BricksFactory> BricksFactory::current() { return currentFactory(); }

void BricksFactory::makeCurrent(std::shared_ptr<BricksFactory> factory) { currentFactory() = std::move(factory); }

std::shared_ptr<BricksFactory> BricksFactory::factoryFor(View* containerView) {
  for (View* view = containerView; view != nullptr; view = view->superview()) {
    // The nearest wall at or above the view wins, so nested walls shadow outer ones.
    if (auto* wall = dynamic_cast<Wall*>(view)) return wall->factory();
  }
  // Also reached for a null view.
  return topLevel();
}

std::shared_ptr<BricksFactory> BricksFactory::enclosing() const {
  // Starts at the container's superview, so the factory never finds its own wall again.
  if (containerView_ == nullptr || containerView_->superview() == nullptr) return nullptr;
  return factoryFor(containerView_->superview());
}

double BricksFactory::inheritedHorizontalInset() const {
  if (horizontalInset) return *horizontalInset;
  const auto outer = enclosing();
  // The top-level insets are always set, so this dereference holds: with no own inset and an outer
  // wall at 12, the answer is 12.
  return outer != nullptr ? outer->inheritedHorizontalInset() : *topLevel()->horizontalInset;
}

double BricksFactory::inheritedVerticalInset() const {
  if (verticalInset) return *verticalInset;
  const auto outer = enclosing();
  return outer != nullptr ? outer->inheritedVerticalInset() : *topLevel()->verticalInset;
}

BrickSize BricksFactory::inheritedBrickSize() const {
  if (brickSize != BrickSize::inherited) return brickSize;
  // The top-level factory with an inherited size answers standard, which ends the recursion.
  if (this == topLevel().get()) return BrickSize::standard;
  const auto outer = enclosing();
  return (outer != nullptr ? outer : topLevel())->inheritedBrickSize();
}

void BricksFactory::internalAddBrick(const std::shared_ptr<View>& brick,
                                     const std::function<void(LayoutConstraintMaker&)>& constraints) {
  // The brick is placed by constraints, not by its autoresizing mask.
  brick->setTranslatesAutoresizingMaskIntoConstraints(false);
  makeCurrent(shared_from_this());
  // Previous moves on only while the current brick is still alive; otherwise it keeps its older
  // value.
  if (currentView_.lock() != nullptr) previous_ = currentView_;
  currentView_ = brick;
  // With no target, the brick is only recorded, named and sized: it is not added and the closure
  // is not called.
  if (elementCreationTarget_ != nullptr) {
    elementCreationTarget_->addSubview(brick);
    if (constraints) {
      LayoutConstraintMaker maker(*brick);
      constraints(maker);
      // The constraints go on the target, the brick's new superview, not on the brick itself.
      elementCreationTarget_->addConstraints(maker.constraints());
    }
  }
  nameAfterTitle(*brick);
  applySize(*brick, inheritedBrickSize());
}

std::shared_ptr<SegmentedControlBrick> BricksFactory::segmentedControl(
    const std::vector<std::string>& titles, std::function<void(int)> action,
    const std::function<void(LayoutConstraintMaker&)>& constraints) {
  auto control = std::make_shared<SegmentedControlBrick>();
  control->setSegmentCount(static_cast<int>(titles.size()));
  // Segment indices follow the order of the titles, and the action receives those same indices.
  for (std::size_t i = 0; i < titles.size(); ++i) control->setLabel(titles[i], static_cast<int>(i));
  control->selectionChangedFunction = std::move(action);
  internalAddBrick(control, constraints);
  return control;
}

}  // namespace pellora
