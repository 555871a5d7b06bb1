/*
 * Paints the two main-window backgrounds into the current drawing context, drawing nothing when no
 * context is current.
 */
#include "app/MainWallBackgrounds.h"

#include <optional>

#include "platform/ui/DrawingContext.h"
#include "toolkit/bricks/PelloraKit.h"

namespace pellora {

using platform::CompositingOperation;
using platform::DrawingContext;
using platform::Rect;

void drawParameterWallBackground(const Rect& bounds, const platform::Image* logo) {
  DrawingContext* context = DrawingContext::current();
  if (context == nullptr) return;
  PelloraKit::drawParameterWallBackground(bounds, platform::Color{0.652, 0.8, 0.32, 1});
  if (logo == nullptr) return;
  const platform::Size size = logo->size();
  // The logo is drawn at its own size, with its origin on the wall's left edge, tabBandHeight
  // below maxY.
  context->drawImage(*logo, Rect(bounds.minX(), bounds.maxY() - tabBandHeight, size.width, size.height), Rect(),
                     CompositingOperation::sourceOver, 1, std::nullopt);
}

void drawOverviewWallBackground(const Rect& bounds, const platform::Color& ground) {
  DrawingContext* context = DrawingContext::current();
  if (context == nullptr) return;
  context->setFillColor(ground);
  context->fillRect(bounds, context->compositingOperation());
  const auto band = platform::Color::named("plrDarkBlue");
  if (!band) return;
  context->setFillColor(*band);
  // The band spans the full width over the last tabBandHeight points below maxY, for example from
  // 664 to 700 in bounds running from 0 to 700.
  context->fillRect(Rect(bounds.minX(), bounds.maxY() - tabBandHeight, bounds.width(), tabBandHeight),
                    CompositingOperation::sourceOver);
}

}  // namespace pellora
