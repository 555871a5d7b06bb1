#pragma once
// Layout guides that a view names by tag, for tag references to find when no view carries the tag.
#include <map>
#include <memory>

#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"
#include "toolkit/bricks/LayoutTag.h"

namespace pellora {

using TaggedLayoutGuideMap = std::map<LayoutTagPtr, std::shared_ptr<platform::LayoutGuide>, LayoutTagLess>;

// The view's tagged guides; empty when none were stored.
TaggedLayoutGuideMap taggedLayoutGuides(const platform::View& view);
void setTaggedLayoutGuides(platform::View& view, TaggedLayoutGuideMap guides);

}  // namespace pellora
