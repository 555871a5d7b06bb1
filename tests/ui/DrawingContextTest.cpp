/*
 * Checks that views draw through whichever DrawingContext a Scope has made current, and that the
 * recording context logs state changes and paths as strings. Scopes nest, each putting back the
 * previous context when it ends. With no scope open, current() is null. Recorded rects read as
 * origin then size, and paths as M, L and Z commands.
 */
#include <gtest/gtest.h>

#include "platform/ui/RecordingDrawingContext.h"
#include "platform/ui/View.h"

using namespace pellora::platform;

namespace {
// Draws like a wall with a background colour and a top border.
class Painted : public View {
 public:
  using View::View;
  // Returns early when no context is current. Otherwise it fills the bounds with the context's own
  // compositing operation, then frames a 1-high strip at maxY - 1, the top in y-up coordinates.
  // For 20x10 bounds that strip is {{0, 9}, {20, 1}}.
  void draw(const Rect&) override {
    DrawingContext* context = DrawingContext::current();
    if (context == nullptr) return;
    context->setFillColor(Color{1, 0, 0, 1});
    context->fillRect(bounds(), context->compositingOperation());
    context->setStrokeColor(Color::black());
    context->frameRect(Rect(bounds().minX(), bounds().maxY() - 1, bounds().width(), 1), 1);
  }
};
}  // namespace

TEST(DrawingContext, ViewsDrawIntoTheCurrentContextWhichScopesSet) {
  Painted view(Rect(0, 0, 20, 10));
  // This draw runs before any Scope, so it takes the null branch and records nothing anywhere.
  view.draw(view.bounds());  // no current context: nothing to draw into
  EXPECT_EQ(DrawingContext::current(), nullptr);
  RecordingDrawingContext outer;
  RecordingDrawingContext inner;
  {
    DrawingContext::Scope outerScope(outer);
    {
      DrawingContext::Scope innerScope(inner);
      EXPECT_EQ(DrawingContext::current(), &inner);
    }
    EXPECT_EQ(DrawingContext::current(), &outer);
    // The inner scope has already ended, so the draw lands in outer and inner stays empty.
    view.draw(view.bounds());
  }
  EXPECT_EQ(DrawingContext::current(), nullptr);
  EXPECT_EQ(outer.operations(), (std::vector<std::string>{"setFillColor 1 0 0 1", "fillRect {{0, 0}, {20, 10}} sourceOver",
                                                          "setStrokeColor 0 0 0 1", "frameRect {{0, 9}, {20, 1}} 1"}));
  EXPECT_TRUE(inner.operations().empty());
}

TEST(DrawingContext, RecordsStateAndPaths) {
  RecordingDrawingContext context;
  context.setFillColor(Color::white());
  // restoreState brings back the fill colour saved here and the default sourceOver operation,
  // undoing both later changes.
  context.saveState();
  context.setFillColor(Color{0.5, 0.25, 0, 1});
  context.setCompositingOperation(CompositingOperation::copy);
  context.restoreState();
  EXPECT_EQ(context.fillColor(), Color::white());
  EXPECT_EQ(context.compositingOperation(), CompositingOperation::sourceOver);
  // Rect(1, 2, 3, 4) has corners (1,2), (4,2), (4,6) and (1,6), traced in that order.
  context.fillPath(BezierPath::rect(Rect(1, 2, 3, 4)), WindingRule::nonZero);
  EXPECT_EQ(context.operations().back(), "fillPath nonZero M 1 2 L 4 2 L 4 6 L 1 6 Z");
  // A rounded rectangle with zero radii is the plain rectangle; radii are capped at half the side.
  EXPECT_EQ(RecordingDrawingContext::describe(BezierPath::roundedRect(Rect(1, 2, 3, 4), 0, 0)),
            RecordingDrawingContext::describe(BezierPath::rect(Rect(1, 2, 3, 4))));
  // A radius of 8 exceeds half of either side. The test checks only that the path starts at (5, 0)
  // and has 10 elements.
  const auto rounded = BezierPath::roundedRect(Rect(0, 0, 10, 4), 8, 8);
  EXPECT_EQ(rounded.elements().front().points[0], (Point{5, 0}));
  EXPECT_EQ(rounded.elements().size(), 10u);
}
