#pragma once
// The placement context of a container (every wall has one): adds bricks to the container with the
// toolkit's conventions and supplies the insets that the layout maker's `place` uses. Insets and the
// brick size are inherited from the enclosing walls up to the top-level factory (insets 8).
// The factory refers to its container without owning it; the container clears the reference as
// it goes away.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "toolkit/bricks/BrickSize.h"
#include "toolkit/bricks/LayoutConstraintMaker.h"

namespace pellora {

class SegmentedControlBrick;

class BricksFactory : public std::enable_shared_from_this<BricksFactory> {
 public:
  // A new factory; it becomes the current one.
  static std::shared_ptr<BricksFactory> make();
  // The factory that ends every inheritance chain, made (and made current) on first use.
  static std::shared_ptr<BricksFactory> topLevel();
  // The factory made or used last, whichever happened later; none before the first.
  static std::shared_ptr<BricksFactory> current();
  // The factory of the nearest wall at or above the view; the top-level one above every wall.
  static std::shared_ptr<BricksFactory> factoryFor(platform::View* containerView);

  BrickSize brickSize = BrickSize::inherited;
  std::optional<double> horizontalInset;
  std::optional<double> verticalInset;

  platform::View* currentView() const { return currentView_.lock().get(); }
  platform::View* previous() const { return previous_.lock().get(); }
  platform::View* containerView() const { return containerView_; }
  platform::View* elementCreationTarget() const { return elementCreationTarget_; }
  void setContainerView(platform::View* view) { containerView_ = view; }
  void setElementCreationTarget(platform::View* view) { elementCreationTarget_ = view; }

  // Adds the brick to the element-creation target and installs the constraints the closure makes
  // for it there; then names it after its title and gives it the inherited size.
  void internalAddBrick(const std::shared_ptr<platform::View>& brick,
                        const std::function<void(LayoutConstraintMaker&)>& constraints = nullptr);

  // A segmented control with a segment per title, in order, added like any brick; the action
  // receives the index of the segment the user selected.
  std::shared_ptr<SegmentedControlBrick> segmentedControl(const std::vector<std::string>& titles,
                                                          std::function<void(int)> action,
                                                          const std::function<void(LayoutConstraintMaker&)>& constraints);

  double inheritedHorizontalInset() const;
  double inheritedVerticalInset() const;
  BrickSize inheritedBrickSize() const;

 private:
  BricksFactory() = default;
  static void makeCurrent(std::shared_ptr<BricksFactory> factory);
  // The factory of the container's superview, or none.
  std::shared_ptr<BricksFactory> enclosing() const;

  std::weak_ptr<platform::View> currentView_;
  std::weak_ptr<platform::View> previous_;
  platform::View* containerView_ = nullptr;
  platform::View* elementCreationTarget_ = nullptr;
};

}  // namespace pellora
