// Decoded frames into our pixel buffers: rows in order from the top, translucent colours
// premultiplied by their alpha.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/PixelConversion.h"

using namespace pellora::platform;

namespace {
struct Rgba {
  int r, g, b, a;
};
}  // namespace

// Each row its own colour, the lower two translucent, converted at the picture's own size and
// shrunk to half its width.
TEST(PixelConversion, KeepsTheRowsInOrderAndPremultipliesTranslucentColours) {
  constexpr int width = 4, height = 4;
  // Rows as stored (red, green, translucent blue, translucent orange) and as converted.
  const Rgba stored[height] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 200, 128}, {200, 100, 0, 64}};
  const Rgba premultiplied[height] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 100, 128}, {50, 25, 0, 64}};
  // Room past each row and after the last: the scaler may read a little beyond a row's end.
  constexpr int stride = width * 4 + 64;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(stride) * (height + 1));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.data() + y * stride + x * 4;
      const Rgba& c = stored[y];
      pixel[0] = static_cast<std::uint8_t>(c.r);
      pixel[1] = static_cast<std::uint8_t>(c.g);
      pixel[2] = static_cast<std::uint8_t>(c.b);
      pixel[3] = static_cast<std::uint8_t>(c.a);
    }
  }
  const std::uint8_t* const planes[4] = {picture.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {stride, 0, 0, 0};
  for (const int toWidth : {width, width / 2}) {
    const auto pixels = convertedPixels(planes, strides, width, height, AV_PIX_FMT_RGBA, {toWidth, height});
    ASSERT_TRUE(pixels) << toWidth;
    ASSERT_EQ(pixels->width, toWidth);
    ASSERT_EQ(pixels->height, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < toWidth; ++x) {
        const std::uint32_t pixel = pixels->pixel(x, y);
        const Rgba& c = premultiplied[y];
        const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ") at width " + std::to_string(toWidth);
        EXPECT_NEAR(static_cast<int>(pixel >> 24), c.a, 2) << at;
        EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xff), c.r, 2) << at;
        EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xff), c.g, 2) << at;
        EXPECT_NEAR(static_cast<int>(pixel & 0xff), c.b, 2) << at;
      }
    }
  }
}
