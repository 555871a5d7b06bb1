/*
 * Holds an image together with scaling, alignment and tint settings, and draws it into the view's
 * bounds. Each setter stores its value and marks the view for redisplay. setImage also invalidates
 * the intrinsic content size, because that size is the image's own size. draw gets its target
 * rectangle from displayedImageRect, which passes the image size, the bounds and the flipped state
 * to the static imageRect. It then draws the whole image, passing the view's tint, or the label
 * colour when no tint is set.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

ImageView::ImageView(ImagePtr image, const Rect& frame) : View(frame), image_(std::move(image)) {}

void ImageView::setImage(ImagePtr image) {
  image_ = std::move(image);
  invalidateIntrinsicContentSize();
  setNeedsDisplay(true);
}

void ImageView::setImageScaling(ImageScaling scaling) {
  scaling_ = scaling;
  setNeedsDisplay(true);
}

void ImageView::setImageAlignment(ImageAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay(true);
}

void ImageView::setContentTintColor(std::optional<Color> tint) {
  tint_ = tint;
  setNeedsDisplay(true);
}

Rect ImageView::imageRect(Size imageSize, const Rect& bounds, ImageScaling scaling, ImageAlignment alignment,
                          bool flipped) {
  // A zero or negative image dimension would make the fit ratio divide by zero. The empty Rect
  // returned here makes draw skip the image.
  if (imageSize.width <= 0 || imageSize.height <= 0 || bounds.isEmpty()) return Rect();
  Size size = imageSize;
  // Fit is the largest uniform scale that keeps the image inside the bounds. For a 100×50 image in
  // 200×200 bounds, fit = min(200/100, 200/50) = 2.
  const double fit = std::min(bounds.width() / imageSize.width, bounds.height() / imageSize.height);
  switch (scaling) {
    case ImageScaling::axesIndependently: return bounds;
    case ImageScaling::none: break;
    case ImageScaling::proportionallyDown:
      // Only shrinks. With fit 2 the 100×50 image keeps its size, but in 50×50 bounds fit = 0.5
      // and it becomes 50×25.
      if (fit < 1) size = Size{imageSize.width * fit, imageSize.height * fit};
      break;
    // Scales both ways. With fit 2 the 100×50 image becomes 200×100 in 200×200 bounds.
    case ImageScaling::proportionallyUpOrDown: size = Size{imageSize.width * fit, imageSize.height * fit}; break;
  }
  // Horizontal and vertical share of the free space (0: left or top).
  double across = 0.5;
  double down = 0.5;
  switch (alignment) {
    case ImageAlignment::center: break;
    case ImageAlignment::top: down = 0; break;
    case ImageAlignment::topLeft: across = 0, down = 0; break;
    case ImageAlignment::topRight: across = 1, down = 0; break;
    case ImageAlignment::left: across = 0; break;
    case ImageAlignment::bottom: down = 1; break;
    case ImageAlignment::bottomLeft: across = 0, down = 1; break;
    case ImageAlignment::bottomRight: across = 1, down = 1; break;
    case ImageAlignment::right: across = 1; break;
  }
  const double x = bounds.minX() + (bounds.width() - size.width) * across;
  const double fromTop = (bounds.height() - size.height) * down;
  // When unflipped, y grows upwards, so the top offset is measured down from maxY. Centred 100×50
  // in 200×200: x = 0 + 100 × 0.5 = 50, fromTop = 150 × 0.5 = 75, unflipped y = 200 − 75 − 50 =
  // 75.
  const double y = flipped ? bounds.minY() + fromTop : bounds.maxY() - fromTop - size.height;
  return Rect(x, y, size.width, size.height);
}

Rect ImageView::displayedImageRect() const {
  // Without an image the whole bounds are reported.
  if (image_ == nullptr) return bounds();
  return imageRect(image_->size(), bounds(), scaling_, alignment_, isFlipped());
}

Size ImageView::intrinsicContentSize() const {
  if (image_ == nullptr) return Size{noIntrinsicMetric, noIntrinsicMetric};
  return image_->size();
}

void ImageView::draw(const Rect& dirtyRect) {
  View::draw(dirtyRect);
  if (image_ == nullptr) return;
  const Rect rect = displayedImageRect();
  if (rect.isEmpty()) return;
  // The colour is passed as the view's tint. Following Image::tintWhenShown, a template takes it,
  // while any other image keeps its fixed tint or its own pixels.
  image_->draw(rect, Rect(), CompositingOperation::sourceOver, 1, tint_.value_or(Color::labelColor()));
}

}  // namespace pellora::platform
