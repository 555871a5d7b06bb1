/*
 * Keeps each view's tagged guide map in one table made on first use. Reading returns a copy, so
 * changes must be written back with setTaggedLayoutGuides, which replaces the whole map.
 */
#include "toolkit/bricks/TaggedLayoutGuides.h"

#include "toolkit/bricks/ViewAssociations.h"

namespace pellora {

namespace {
ViewAssociations<TaggedLayoutGuideMap>& guidesByView() {
  static ViewAssociations<TaggedLayoutGuideMap> table;
  return table;
}
}  // namespace

TaggedLayoutGuideMap taggedLayoutGuides(const platform::View& view) {
  if (const auto* guides = guidesByView().find(view)) return *guides;
  return {};
}

void setTaggedLayoutGuides(platform::View& view, TaggedLayoutGuideMap guides) {
  guidesByView().set(view, std::move(guides));
}

}  // namespace pellora
