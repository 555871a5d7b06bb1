#pragma once
// What constraints relate: views and layout guides. Each item owns four solver variables: its
// frame's x and y (from the owning view's top-left corner, y downwards) and its width and height.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/LayoutAnchor.h"

namespace pellora::platform {

class LayoutConstraint;
class LayoutGuide;
class View;

class LayoutItem {
 public:
  struct Variables {
    std::uint64_t x;
    std::uint64_t y;
    std::uint64_t width;
    std::uint64_t height;
  };

  virtual ~LayoutItem();
  LayoutItem(const LayoutItem&) = delete;
  LayoutItem& operator=(const LayoutItem&) = delete;

  XAxisAnchor leftAnchor() { return {this, LayoutAttribute::left}; }
  XAxisAnchor rightAnchor() { return {this, LayoutAttribute::right}; }
  XAxisAnchor leadingAnchor() { return {this, LayoutAttribute::leading}; }
  XAxisAnchor trailingAnchor() { return {this, LayoutAttribute::trailing}; }
  XAxisAnchor centerXAnchor() { return {this, LayoutAttribute::centerX}; }
  YAxisAnchor topAnchor() { return {this, LayoutAttribute::top}; }
  YAxisAnchor bottomAnchor() { return {this, LayoutAttribute::bottom}; }
  YAxisAnchor centerYAnchor() { return {this, LayoutAttribute::centerY}; }
  DimensionAnchor widthAnchor() { return {this, LayoutAttribute::width}; }
  DimensionAnchor heightAnchor() { return {this, LayoutAttribute::height}; }

  // The item as a view or as a guide (exactly one is not null).
  virtual View* asView() { return nullptr; }
  virtual LayoutGuide* asLayoutGuide() { return nullptr; }
  // The view whose coordinates the item's frame is given in: a view's superview, a guide's owner.
  virtual View* owningView() const = 0;
  // How constraint descriptions name the item: class name, then the identifier in brackets.
  virtual std::string itemDescription() const = 0;

  const Variables& layoutVariables() const { return variables_; }

 protected:
  LayoutItem();
  // Deactivates every active constraint that names this item; used while the item goes away.
  void deactivateConstraintsNamingItem();

 private:
  friend class LayoutConstraint;
  friend class LayoutEngine;
  friend class View;
  Variables variables_;
  std::vector<LayoutConstraint*> constraintsNaming_;  // active or not
  int solverUses_ = 0;  // solver constraints that read this item's variables
};

}  // namespace pellora::platform
