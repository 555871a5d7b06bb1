/*
 * Prepares the stack for constraint layout with left alignment, and paints its background before
 * the stacked fragments.
 */
#include "toolkit/bricks/FragmentStackView.h"

#include "platform/ui/DrawingContext.h"

namespace pellora {

using platform::DrawingContext;

FragmentStackView::FragmentStackView(const platform::Rect& frame) : StackView(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setAlignment(platform::LayoutAttribute::left);
}

void FragmentStackView::draw(const platform::Rect& dirtyRect) {
  // A drawing function takes precedence over the colour. With neither, or with no current context,
  // only the stack draws.
  if (backgroundDrawingFunc) {
    backgroundDrawingFunc(bounds());
  } else if (backgroundColor) {
    if (DrawingContext* context = DrawingContext::current()) {
      context->setFillColor(*backgroundColor);
      context->fillRect(bounds(), context->compositingOperation());
    }
  }
  StackView::draw(dirtyRect);
}

}  // namespace pellora
