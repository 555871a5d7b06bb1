#pragma once
// A preview's picture view: it reports no intrinsic size, so a large picture never pushes the
// layout, and it carries the index of the item it shows.
#include "platform/ui/ImageView.h"
#include "views/imagepreview/PreviewIndexed.h"

namespace pellora::views {

class NonExpandingImageView : public platform::ImageView, public PreviewIndexed {
 public:
  using ImageView::ImageView;
  platform::Size intrinsicContentSize() const override {
    return {platform::noIntrinsicMetric, platform::noIntrinsicMetric};
  }
};

}  // namespace pellora::views
