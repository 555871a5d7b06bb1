#pragma once
// The place of the item a preview's picture view or grid cell shows; -1 for any other view.
#include "platform/ui/View.h"

namespace pellora::views {

class PreviewIndexed {
 public:
  virtual ~PreviewIndexed() = default;
  long previewIndex = -1;
};

inline long previewIndex(const platform::View* view) {
  const auto* indexed = dynamic_cast<const PreviewIndexed*>(view);
  return indexed != nullptr ? indexed->previewIndex : -1;
}

}  // namespace pellora::views
