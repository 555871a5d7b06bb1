#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/RecordingDrawingContext.h"

using namespace pellora::platform;

namespace {
// Every pixel gets the same ARGB value.
PixelBuffer filled(int width, int height, std::uint32_t argb) {
  PixelBuffer pixels(width, height);
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), argb);
  return pixels;
}
}  // namespace

TEST(Image, SizeInPointsIsThePixelSizeOverTheScale) {
  // 40x20 pixels at scale 2 make 20x10 points.
  const ImagePtr image = Image::withPixels(filled(40, 20, 0xff000000), 2);
  EXPECT_EQ(image->size(), (Size{20, 10}));
  image->addRepresentation(filled(20, 10, 0xff000000), 1);
  // The closest representation at or above the ratio asked for, else the largest.
  EXPECT_EQ(image->representation(1)->width, 20);
  // For 1.5 the 40-wide scale-2 copy is the closest at or above, and for 3 nothing is above, so
  // the largest is used.
  EXPECT_EQ(image->representation(1.5)->width, 40);
  EXPECT_EQ(image->representation(3)->width, 40);
}

TEST(Image, TintKeepsTheShapeAndReplacesTheColour) {
  PixelBuffer pixels(2, 1);
  pixels.setPixel(0, 0, 0xff102030);  // opaque
  pixels.setPixel(1, 0, 0x80080808);  // half transparent (premultiplied)
  // The tint keeps each pixel's alpha and puts red scaled by it, because pixels are premultiplied.
  // Alpha 0x80 therefore gives red 0x80 and zero green and blue.
  const PixelBuffer tinted = tintedPixels(pixels, Color{1, 0, 0, 1});
  EXPECT_EQ(tinted.pixel(0, 0), 0xffff0000u);
  EXPECT_EQ(tinted.pixel(1, 0), 0x80800000u);
}

TEST(Image, DrawsTemplatesInTheirTintAndOthersAsTheyAre) {
  const ImagePtr image = Image::withDrawingHandler(Size{16, 16}, false, [](const Rect&) { return true; });
  RecordingDrawingContext context;
  DrawingContext::Scope scope(context);
  // Not yet a template, so the red tint passed in is left out of the recorded line.
  image->draw(Rect(0, 0, 16, 16), Rect(), CompositingOperation::sourceOver, 1, Color{1, 0, 0, 1});
  image->setTemplate(true);
  image->draw(Rect(0, 0, 16, 16), Rect(), CompositingOperation::sourceOver, 0.5, Color{1, 0, 0, 1});
  EXPECT_EQ(context.operations(),
            (std::vector<std::string>{"drawImage {{0, 0}, {16, 16}} {{0, 0}, {0, 0}} sourceOver 1",
                                      "drawImage {{0, 0}, {16, 16}} {{0, 0}, {0, 0}} sourceOver 0.5 tint 1 0 0 1"}));
}

TEST(ImageView, PlacesTheImageByScalingAndAlignment) {
  const Rect bounds(0, 0, 100, 60);
  struct Case {
    Size image;
    ImageScaling scaling;
    ImageAlignment alignment;
    Rect expected;  // y up
  };
  // Worked cases. Proportional up-or-down scales 40x20 by 2.5, limited by width, to 100x50,
  // centred at y 5. Down-only never enlarges, so 40x20 sits centred at (30, 20). 200x60 halves to
  // 100x30 at y 15. Top-left with y up puts a 20-high image at y 60 - 20 = 40. A zero width gives
  // an empty rect.
  const Case cases[] = {
      {{40, 20}, ImageScaling::proportionallyUpOrDown, ImageAlignment::center, Rect(0, 5, 100, 50)},
      {{40, 20}, ImageScaling::proportionallyDown, ImageAlignment::center, Rect(30, 20, 40, 20)},
      {{200, 60}, ImageScaling::proportionallyDown, ImageAlignment::center, Rect(0, 15, 100, 30)},
      {{40, 20}, ImageScaling::none, ImageAlignment::topLeft, Rect(0, 40, 40, 20)},
      {{40, 20}, ImageScaling::none, ImageAlignment::bottomRight, Rect(60, 0, 40, 20)},
      {{40, 20}, ImageScaling::axesIndependently, ImageAlignment::topLeft, bounds},
      {{0, 20}, ImageScaling::proportionallyDown, ImageAlignment::center, Rect()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImageView::imageRect(c.image, bounds, c.scaling, c.alignment, false), c.expected) << toString(c.expected);
  }
  // Flipped, the top is the minimum y.
  EXPECT_EQ(ImageView::imageRect({40, 20}, bounds, ImageScaling::none, ImageAlignment::topLeft, true),
            Rect(0, 0, 40, 20));
}

TEST(ImageView, SizesToItsImageAndTintsTemplatesWithTheLabelColourByDefault) {
  ImageView view(Image::withDrawingHandler(Size{16, 12}, false, [](const Rect&) { return true; }), Rect(0, 0, 16, 12));
  // The intrinsic size is the image's size in points.
  EXPECT_EQ(view.intrinsicContentSize(), (Size{16, 12}));
  view.image()->setTemplate(true);
  RecordingDrawingContext context;
  DrawingContext::Scope scope(context);
  // With no tint set, the template draws in the light label colour 0 0 0 0.85. After
  // setContentTintColor it draws in that colour.
  view.draw(view.bounds());
  view.setContentTintColor(Color{0, 1, 0, 1});
  view.draw(view.bounds());
  EXPECT_EQ(context.operations(),
            (std::vector<std::string>{"drawImage {{0, 0}, {16, 12}} {{0, 0}, {0, 0}} sourceOver 1 tint 0 0 0 0.85",
                                      "drawImage {{0, 0}, {16, 12}} {{0, 0}, {0, 0}} sourceOver 1 tint 0 1 0 1"}));
  view.setImage(nullptr);
  // Without an image, neither dimension has an intrinsic metric.
  EXPECT_EQ(view.intrinsicContentSize(), (Size{noIntrinsicMetric, noIntrinsicMetric}));
}

TEST(SymbolImages, DrawnFallbacksStandInWhereTheThemeCannot) {
  // No backend here: symbols come from our drawings, as templates with their name.
  const ImagePtr plus = systemSymbolImage("plus", "add");
  ASSERT_NE(plus, nullptr);
  EXPECT_TRUE(plus->isTemplate());
  EXPECT_EQ(plus->name(), "plus");
  EXPECT_EQ(plus->accessibilityDescription(), "add");
  EXPECT_EQ(plus->size(), (Size{16, 16}));
  // A point size of 9.75 gives a 12x12 symbol instead of the default 16x16.
  EXPECT_EQ(systemSymbolImage("plus", "", SymbolConfiguration{9.75, false, {}})->size(), (Size{12, 12}));
  EXPECT_EQ(systemSymbolImage("no.such.symbol"), nullptr);
  // A palette makes a symbol that keeps its colour: the shape layer of a filled symbol.
  const ImagePtr filled = systemSymbolImage("xmark.circle.fill", "", {13, false, {Color::white(), Color{1, 0, 0, 1}}});
  EXPECT_FALSE(filled->isTemplate());
  // A palette symbol is not a template. Asked for blue, it still shows the palette's red.
  EXPECT_EQ(filled->tintWhenShown(Color{0, 0, 1, 1}), (Color{1, 0, 0, 1}));
}
