#pragma once
// The one record of which tags each built view carries, and the lookup of a tagged view below an
// anchor. Views are held weakly: a view that is freed drops out.
#include <optional>
#include <vector>

#include "platform/ui/View.h"
#include "toolkit/bricks/LayoutTag.h"
#include "toolkit/bricks/ViewAssociations.h"

namespace pellora {

class LayoutTagManager {
 public:
  static LayoutTagManager& shared();

  // Appends a tag to the view's list, creating the list with the first tag.
  void addLayoutTag(platform::View& view, LayoutTagPtr tag);
  // Replaces the view's list (an empty list is a list, not the absence of one).
  void setLayoutTags(platform::View& view, std::vector<LayoutTagPtr> tags);
  // The tags recorded for the view in order, or nothing when it has no entry.
  std::optional<std::vector<LayoutTagPtr>> layoutTags(const platform::View& view);
  // The first view below the anchor carrying this very tag object: direct subviews first, then
  // each subview's subtree in order. The anchor itself never matches.
  platform::View* firstViewWithTag(const platform::View& anchor, const LayoutTagPtr& tag);

 private:
  LayoutTagManager() = default;
  bool carries(const platform::View& view, const LayoutTagPtr& tag);

  ViewAssociations<std::vector<LayoutTagPtr>> tagsByView_;
};

}  // namespace pellora
