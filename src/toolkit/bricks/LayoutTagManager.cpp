/*
 * Keeps the process-wide record of tag lists per view and searches a view tree for the first
 * subview carrying a given tag object.
 */
#include "toolkit/bricks/LayoutTagManager.h"

#include <algorithm>

namespace pellora {

LayoutTagManager& LayoutTagManager::shared() {
  // A function-local static: made on first use, the same instance on every later call.
  static LayoutTagManager manager;
  return manager;
}

void LayoutTagManager::addLayoutTag(platform::View& view, LayoutTagPtr tag) {
  tagsByView_.at(view).push_back(std::move(tag));
}

void LayoutTagManager::setLayoutTags(platform::View& view, std::vector<LayoutTagPtr> tags) {
  tagsByView_.set(view, std::move(tags));
}

std::optional<std::vector<LayoutTagPtr>> LayoutTagManager::layoutTags(const platform::View& view) {
  if (const auto* tags = tagsByView_.find(view)) return *tags;
  return std::nullopt;
}

bool LayoutTagManager::carries(const platform::View& view, const LayoutTagPtr& tag) {
  const auto* tags = tagsByView_.find(view);
  // shared_ptr equality compares pointers, so a distinct tag object with the same description does
  // not match here.
  return tags != nullptr && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

platform::View* LayoutTagManager::firstViewWithTag(const platform::View& anchor, const LayoutTagPtr& tag) {
  for (const auto& subview : anchor.subviews()) {
    if (carries(*subview, tag)) return subview.get();
  }
  // Subtrees are searched only after no direct subview matched; each recursive call again checks
  // its own children before descending further.
  for (const auto& subview : anchor.subviews()) {
    if (platform::View* found = firstViewWithTag(*subview, tag)) return found;
  }
  return nullptr;
}

}  // namespace pellora
