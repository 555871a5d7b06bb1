#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/RecordingDrawingContext.h"

using namespace pellora::platform;

namespace {
PixelBuffer filled(int width, int height, std::uint32_t argb) {
  PixelBuffer pixels(width, height);
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), argb);
  return pixels;
}
}  // namespace

TEST(Image, SizeInPointsIsThePixelSizeOverTheScale) {
  const ImagePtr image = Image::withPixels(filled(40, 20, 0xff000000), 2);
  EXPECT_EQ(image->size(), (Size{20, 10}));
  image->addRepresentation(filled(20, 10, 0xff000000), 1);
  // The closest representation at or above the ratio asked for, else the largest.
  EXPECT_EQ(image->representation(1)->width, 20);
  EXPECT_EQ(image->representation(1.5)->width, 40);
  EXPECT_EQ(image->representation(3)->width, 40);
}

TEST(Image, TintKeepsTheShapeAndReplacesTheColour) {
  PixelBuffer pixels(2, 1);
  pixels.setPixel(0, 0, 0xff102030);  // opaque
  pixels.setPixel(1, 0, 0x80080808);  // half transparent (premultiplied)
  const PixelBuffer tinted = tintedPixels(pixels, Color{1, 0, 0, 1});
  EXPECT_EQ(tinted.pixel(0, 0), 0xffff0000u);
  EXPECT_EQ(tinted.pixel(1, 0), 0x80800000u);
}

TEST(Image, DrawsTemplatesInTheirTintAndOthersAsTheyAre) {
  const ImagePtr image = Image::withDrawingHandler(Size{16, 16}, false, [](const Rect&) { return true; });
  RecordingDrawingContext context;
  DrawingContext::Scope scope(context);
  image->draw(Rect(0, 0, 16, 16), Rect(), CompositingOperation::sourceOver, 1, Color{1, 0, 0, 1});
  image->setTemplate(true);
  image->draw(Rect(0, 0, 16, 16), Rect(), CompositingOperation::sourceOver, 0.5, Color{1, 0, 0, 1});
  EXPECT_EQ(context.operations(),
            (std::vector<std::string>{"drawImage {{0, 0}, {16, 16}} {{0, 0}, {0, 0}} sourceOver 1",
                                      "drawImage {{0, 0}, {16, 16}} {{0, 0}, {0, 0}} sourceOver 0.5 tint 1 0 0 1"}));
}
