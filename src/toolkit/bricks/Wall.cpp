/*
 * Sets up a wall with its own factory, keeps the layer border in step with its colour and radius,
 * and paints the background and the edge borders. The constructor points the factory at the wall
 * and the destructor takes that back. draw paints the background first and the borders over it.
 */
#include "toolkit/bricks/Wall.h"

#include "toolkit/bricks/LayerBorder.h"

#include "platform/ui/DrawingContext.h"

namespace pellora {

using platform::DrawingContext;
using platform::Rect;

Wall::Wall(const Rect& frame) : View(frame), factory_(BricksFactory::make()) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  factory_->setContainerView(this);
  factory_->setElementCreationTarget(this);
}

// The factory may outlive the wall (as the current factory): it lets go of the wall first.
Wall::~Wall() {
  factory_->setContainerView(nullptr);
  factory_->setElementCreationTarget(nullptr);
}

EndOfLifeBag& Wall::endOfLifeBag() {
  if (endOfLifeBag_ == nullptr) endOfLifeBag_ = std::make_unique<EndOfLifeBag>();
  return *endOfLifeBag_;
}

void Wall::setBackgroundColor(std::optional<platform::Color> color) {
  backgroundColor_ = color;
  setNeedsDisplay(true);
}

void Wall::setLayerBorderColor(std::optional<platform::Color> color) {
  layerBorderColor_ = color;
  updateLayerBorder();
}

void Wall::setLayerCornerRadius(double radius) {
  layerCornerRadius_ = radius;
  updateLayerBorder();
}

void Wall::updateLayerBorder() {
  // layerBorderWidth is a plain field, so changing it alone takes effect only at the next colour
  // or radius change.
  applyLayerBorder(*this, layerBorderColor_, layerBorderWidth, layerCornerRadius_, true);
}

void Wall::draw(const Rect& dirtyRect) {
  View::draw(dirtyRect);
  DrawingContext* context = DrawingContext::current();
  const Rect b = bounds();
  // A drawing closure takes the place of the colour, and the colour needs a current drawing
  // context.
  if (backgroundDrawingFunc) {
    backgroundDrawingFunc(b);
  } else if (backgroundColor_ && context != nullptr) {
    context->setFillColor(*backgroundColor_);
    context->fillRect(b, context->compositingOperation());
  }
  if (!(drawLeftBorder || drawRightBorder || drawTopBorder || drawBottomBorder) || context == nullptr) return;

  // "Top" is the maximum y and "bottom" the minimum y, flipped or not; the side borders stop short
  // of the horizontal ones.
  context->setFillColor(borderColor);
  context->setStrokeColor(borderColor);
  // With bounds 0, 0, 100, 50 and top and bottom borders, the side strips start at y 1 with height
  // 48, and the top strip sits at y 49.
  const double sideY = b.minY() + (drawBottomBorder ? 1 : 0);
  const double sideHeight = b.height() - (drawTopBorder ? 1 : 0) - (drawBottomBorder ? 1 : 0);
  if (drawRightBorder) context->frameRect(Rect(b.maxX() - 1, sideY, 1, sideHeight), 1);
  if (drawLeftBorder) context->frameRect(Rect(b.minX(), sideY, 1, sideHeight), 1);
  if (drawTopBorder) context->frameRect(Rect(b.minX(), b.maxY() - 1, b.width(), 1), 1);
  if (drawBottomBorder) context->frameRect(Rect(b.minX(), b.minY(), b.width(), 1), 1);
}

}  // namespace pellora
