// The artwork kit without a renderer: fitting a canvas into a target, what the frame drawings
// record, and which images are kept.
#include <gtest/gtest.h>

#include "platform/ui/RecordingDrawingContext.h"
#include "toolkit/bricks/PelloraKit.h"

using namespace pellora;
using platform::Rect;
using R = PelloraKit::ResizingBehavior;

TEST(PelloraKit, ResizingFitsTheCanvasIntoTheTarget) {
  const Rect canvas(0, 0, 18, 18);
  struct Case {
    R behavior;
    Rect expected;
  };
  for (const Case& c : {Case{R::fitKeepingAspect, Rect(9, 0, 18, 18)}, Case{R::fillKeepingAspect, Rect(0, -9, 36, 36)},
                        Case{R::stretchToTarget, Rect(0, 0, 36, 18)}, Case{R::centerUnscaled, Rect(9, 0, 18, 18)}}) {
    EXPECT_EQ(PelloraKit::apply(c.behavior, canvas, Rect(0, 0, 36, 18)), c.expected);
    // A target equal to the canvas, or the zero rectangle, leaves the canvas as it is.
    EXPECT_EQ(PelloraKit::apply(c.behavior, canvas, canvas), canvas);
    EXPECT_EQ(PelloraKit::apply(c.behavior, canvas, Rect()), canvas);
  }
  EXPECT_EQ(PelloraKit::resizingBehavior(2), R::stretchToTarget);
  EXPECT_EQ(PelloraKit::resizingBehavior(4), std::nullopt);
}

TEST(PelloraKit, FrameDrawingsRecordTheirColoursAndShapes) {
  platform::RecordingDrawingContext context;
  platform::DrawingContext::Scope scope(context);
  // The parameter wall keeps its own colour whatever colour is given.
  PelloraKit::drawParameterWallBackground(Rect(0, 0, 10, 10), platform::Color{0, 0, 1, 1});
  const auto blueGiven = context.operations();
  context.clear();
  PelloraKit::drawParameterWallBackground(Rect(0, 0, 10, 10), platform::Color{1, 0, 0, 1});
  EXPECT_EQ(context.operations(), blueGiven);
  EXPECT_EQ(blueGiven.front(), "setFillColor 0.914 0.769 0.416 1");
  context.clear();
  PelloraKit::drawFragmentTop(Rect(0, 0, 10, 10));
  EXPECT_TRUE(context.operations().empty());
  PelloraKit::drawRoundedSquareMask(Rect(10, 0, 100, 100));
  EXPECT_EQ(context.operations().back(), "fillRect {{10, 56}, {77, 44}} sourceOver");
  context.clear();
  // The pinned section: filled in the pale red, stroked in the pinned red.
  PelloraKit::drawPinnedSectionBackground(Rect(0, 0, 100, 40));
  EXPECT_EQ(context.operations().front(), "setFillColor 1 0.6 0.6 1");
  EXPECT_NE(std::find(context.operations().begin(), context.operations().end(), "setStrokeColor 1 0.287 0.287 1"),
            context.operations().end());
}

TEST(PelloraKit, IconImagesAreKeptAndFrameImagesMadeAnew) {
  EXPECT_EQ(PelloraKit::imageOfTablePreviewIconMini(), PelloraKit::imageOfTablePreviewIconMini());
  EXPECT_EQ(PelloraKit::imageOfTextOutputIcon(), PelloraKit::imageOfTextOutputIcon());
  EXPECT_NE(PelloraKit::imageOfTextOutputIcon(), PelloraKit::imageOfTablePreviewIcon());
  EXPECT_NE(PelloraKit::imageOfFragmentBackground({40, 20}), PelloraKit::imageOfFragmentBackground({40, 20}));
  EXPECT_EQ(PelloraKit::imageOfTextOutputIconMini2()->size(), (platform::Size{24, 24}));
  EXPECT_EQ(PelloraKit::imageOfTablePreviewIconMini3()->size(), (platform::Size{19, 19}));
}
