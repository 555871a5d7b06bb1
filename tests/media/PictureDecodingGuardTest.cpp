// Decoded pictures land in buffers sized exactly to their pixels: nothing may be written past
// them, whatever the width (libswscale's vector code stores whole blocks at a row's end).
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixfmt.h>
}

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "../core/TempDir.h"
#include "GuardedHeap.h"
#include "platform/media/HeifPicture.h"
#include "platform/media/PixelConversion.h"
#include "platform/media/VideoFrame.h"

using namespace pellora::platform;
using pellora::testing::GuardedHeap;

namespace {
// A picture in FFmpeg's own frame layout (rows padded and aligned as a decoder hands them out).
struct SourcePicture {
  std::uint8_t* planes[4] = {};
  int strides[4] = {};
  SourcePicture(int width, int height, AVPixelFormat format, const std::uint8_t fill[4]) {
    av_image_alloc(planes, strides, width, height, format, 64);
    // The rows' padding too: the scaler may read a little past a row's end, as decoders allow.
    if (format == AV_PIX_FMT_RGBA) {
      for (int i = 0; i < strides[0] * height; i += 4) std::memcpy(planes[0] + i, fill, 4);
    } else {  // planar YUV 4:2:0
      std::memset(planes[0], fill[0], static_cast<std::size_t>(strides[0]) * height);
      std::memset(planes[1], fill[1], static_cast<std::size_t>(strides[1]) * ((height + 1) / 2));
      std::memset(planes[2], fill[2], static_cast<std::size_t>(strides[2]) * ((height + 1) / 2));
    }
  }
  ~SourcePicture() { av_freep(&planes[0]); }
};

struct Channels {
  int a, r, g, b;
};
Channels channelsOf(std::uint32_t pixel) {
  return {static_cast<int>(pixel >> 24), static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff),
          static_cast<int>(pixel & 0xff)};
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }
}  // namespace

// Every width from 1 to 64, for the video frames' format and the HEIF pictures' format, at the
// source size and shrunk from a wider source: every pixel converted, none written beyond.
TEST(PictureDecodingGuard, ConvertedPixelsStayInsideTheirBufferAtEveryWidth) {
  const std::uint8_t grey[4] = {128, 128, 128, 0};
  const std::uint8_t orange[4] = {200, 100, 50, 255};
  struct Format {
    AVPixelFormat format;
    const std::uint8_t* fill;
    Channels expected;
  };
  const Format formats[] = {{AV_PIX_FMT_YUV420P, grey, {255, 130, 130, 130}},
                            {AV_PIX_FMT_RGBA, orange, {255, 200, 100, 50}}};
  const int overrunsBefore = GuardedHeap::overruns();
  for (const Format& format : formats) {
    for (int width = 1; width <= 64; ++width) {
      for (int height : {1, 3, 24}) {
        for (int sourceWidth : {width, 2 * width + 1}) {
          SourcePicture source(sourceWidth, height, format.format, format.fill);
          std::optional<PixelBuffer> pixels;
          {
            GuardedHeap guarded;
            pixels = convertedPixels(source.planes, source.strides, sourceWidth, height, format.format,
                                     {width, height});
          }
          const std::string what = std::string(av_get_pix_fmt_name(format.format)) + " " +
                                   std::to_string(sourceWidth) + "x" + std::to_string(height) + " to width " +
                                   std::to_string(width);
          ASSERT_TRUE(pixels) << what;
          ASSERT_EQ(pixels->width, width) << what;
          ASSERT_EQ(pixels->height, height) << what;
          ASSERT_EQ(pixels->pixels.size(), static_cast<std::size_t>(width) * height) << what;
          for (std::uint32_t pixel : pixels->pixels) {
            const Channels c = channelsOf(pixel);
            ASSERT_EQ(c.a, format.expected.a) << what;
            ASSERT_NEAR(c.r, format.expected.r, 3) << what;
            ASSERT_NEAR(c.g, format.expected.g, 3) << what;
            ASSERT_NEAR(c.b, format.expected.b, 3) << what;
          }
        }
      }
    }
  }
  EXPECT_EQ(GuardedHeap::overruns(), overrunsBefore);
}

// The small movie and HEIF pictures that stopped the program, decoded whole.
TEST(PictureDecodingGuard, SmallVideosAndHeifPicturesDecode) {
  pellora::testing::TempDir dir;
  const int overrunsBefore = GuardedHeap::overruns();
  for (int side : {8, 24}) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const std::string movie = (dir / ("small" + size + ".mov")).string();
    const std::string png = (dir / ("small" + size + ".png")).string();
    const std::string heif = (dir / ("small" + size + ".heic")).string();
    ASSERT_TRUE(run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=" + size +
                    ":duration=1:rate=5 -c:v libx264 -pix_fmt yuv420p '" + movie + "'"));
    ASSERT_TRUE(run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=" + size + " -frames:v 1 '" + png + "'"));
    ASSERT_TRUE(run("heif-enc --quiet -o '" + heif + "' '" + png + "' >/dev/null 2>&1"));
    std::optional<PixelBuffer> frame;
    std::optional<PixelBuffer> picture;
    {
      GuardedHeap guarded;
      frame = decodeVideoFrame(movie, {side, side}, DecodingLimits{});
      picture = decodeHeifPicture(heif, std::nullopt, DecodingLimits{});
    }
    ASSERT_TRUE(frame) << size;
    EXPECT_EQ(frame->width, side);
    EXPECT_EQ(frame->height, side);
    ASSERT_TRUE(picture) << size;
    EXPECT_EQ(picture->width, side);
    EXPECT_EQ(picture->height, side);
  }
  EXPECT_EQ(GuardedHeap::overruns(), overrunsBefore);
}
