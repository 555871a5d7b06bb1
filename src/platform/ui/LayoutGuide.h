#pragma once
// An invisible rectangle that takes part in layout like a view: spacing, grouping, alignment.
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/LayoutItem.h"

namespace pellora::platform {

class LayoutGuide : public LayoutItem {
 public:
  LayoutGuide() = default;
  ~LayoutGuide() override;

  LayoutGuide* asLayoutGuide() override { return this; }
  View* owningView() const override { return owningView_; }
  std::string itemDescription() const override;

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  // The guide's rectangle in its owning view's coordinates, as the last layout pass solved it.
  Rect layoutFrame() const { return layoutFrame_; }

 private:
  friend class View;
  friend class LayoutEngine;
  View* owningView_ = nullptr;
  std::string identifier_;
  Rect layoutFrame_;
};

}  // namespace pellora::platform
