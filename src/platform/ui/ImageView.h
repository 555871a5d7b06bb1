#pragma once
// A view that shows an image, scaled and aligned within its bounds; a template image takes the
// view's tint colour (the label colour when none is set).
#include <optional>

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace pellora::platform {

enum class ImageScaling { proportionallyDown, axesIndependently, none, proportionallyUpOrDown };
enum class ImageAlignment { center, top, topLeft, topRight, left, bottom, bottomLeft, bottomRight, right };

class ImageView : public View {
 public:
  explicit ImageView(ImagePtr image = nullptr, const Rect& frame = Rect());
  std::string_view className() const override { return "NSImageView"; }

  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image);
  ImageScaling imageScaling() const { return scaling_; }
  void setImageScaling(ImageScaling scaling);
  ImageAlignment imageAlignment() const { return alignment_; }
  void setImageAlignment(ImageAlignment alignment);
  const std::optional<Color>& contentTintColor() const { return tint_; }
  void setContentTintColor(std::optional<Color> tint);

  // Where an image of that size is drawn within the bounds.
  static Rect imageRect(Size imageSize, const Rect& bounds, ImageScaling scaling, ImageAlignment alignment,
                        bool flipped);
  Rect displayedImageRect() const;

  // The image's size; none without an image.
  Size intrinsicContentSize() const override;
  void draw(const Rect& dirtyRect) override;

 private:
  ImagePtr image_;
  ImageScaling scaling_ = ImageScaling::proportionallyDown;
  ImageAlignment alignment_ = ImageAlignment::center;
  std::optional<Color> tint_;
};

}  // namespace pellora::platform
