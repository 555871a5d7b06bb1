#pragma once
// A view that lines its arranged subviews up in a row or a column, through constraints it makes
// itself. An arranged subview whose visibility priority is "not visible" (or that is hidden, while
// hidden views detach) stays a subview but is hidden and left out of the layout, so it can come back.
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/View.h"

namespace pellora::platform {

// How the arranged subviews share the stacking axis: packed from the leading (top) edge, keeping
// their sizes; stretched so that the last one reaches the trailing edge; or all of one size.
enum class StackViewDistribution { gravityAreas = -1, fill = 0, fillEqually = 1 };

using StackViewVisibilityPriority = float;
namespace stackViewVisibilityPriority {
inline constexpr StackViewVisibilityPriority mustHold = 1000;
inline constexpr StackViewVisibilityPriority detachOnlyIfNecessary = 900;
inline constexpr StackViewVisibilityPriority notVisible = 0;
}  // namespace stackViewVisibilityPriority

class StackView : public View {
 public:
  explicit StackView(const Rect& frame = Rect());
  std::string_view className() const override { return "NSStackView"; }

  Orientation orientation() const { return orientation_; }
  void setOrientation(Orientation orientation);
  // Across the stacking axis: leading, left, trailing, right, centerX or width for a column; top,
  // bottom, centerY, height, firstBaseline or lastBaseline for a row. Until set, the centre.
  LayoutAttribute alignment() const;
  void setAlignment(LayoutAttribute alignment);
  double spacing() const { return spacing_; }
  void setSpacing(double spacing);
  EdgeInsets edgeInsets() const { return edgeInsets_; }
  void setEdgeInsets(EdgeInsets insets);
  StackViewDistribution distribution() const { return distribution_; }
  void setDistribution(StackViewDistribution distribution);
  bool detachesHiddenViews() const { return detachesHiddenViews_; }
  void setDetachesHiddenViews(bool detaches);
  // How strongly the stack keeps to the size of its content, per axis (default 250).
  LayoutPriority huggingPriority(Orientation orientation) const;
  void setHuggingPriority(LayoutPriority priority, Orientation orientation);

  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  // Also makes the view a subview; its frame stops being translated into constraints.
  void addArrangedSubview(std::shared_ptr<View> view);
  void insertArrangedSubview(std::shared_ptr<View> view, std::size_t index);
  // The view leaves the arrangement but stays a subview.
  void removeArrangedSubview(View& view);

  StackViewVisibilityPriority visibilityPriority(const View& view) const;
  // Only for arranged subviews; others are ignored.
  void setVisibilityPriority(StackViewVisibilityPriority priority, View& view);
  // Arranged subviews left out of the layout now.
  std::vector<View*> detachedViews() const;

 protected:
  void willRemoveSubview(View& subview) override;
  void didChangeHiddenOfSubview(View& subview) override;

 private:
  bool isArranged(const View& view) const;
  bool isDetached(const View& view) const;
  void showOrHide(View& view);
  void rebuild();
  void keepUnchanged(std::vector<LayoutConstraintPtr> made);

  Orientation orientation_ = Orientation::horizontal;
  std::optional<LayoutAttribute> alignment_;
  double spacing_ = 8;
  EdgeInsets edgeInsets_;
  StackViewDistribution distribution_ = StackViewDistribution::gravityAreas;
  bool detachesHiddenViews_ = true;
  std::array<LayoutPriority, 2> hugging_{layoutPriority::defaultLow, layoutPriority::defaultLow};
  std::vector<std::shared_ptr<View>> arranged_;
  std::map<const View*, StackViewVisibilityPriority> visibility_;
  std::vector<const View*> hiddenByStack_;
  std::vector<LayoutConstraintPtr> generated_;
  bool rebuilding_ = false;
};

}  // namespace pellora::platform
