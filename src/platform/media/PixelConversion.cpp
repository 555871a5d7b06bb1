/*
 * Turns FFmpeg picture planes into 32-bit pixel buffers and rotates those buffers. convertedPixels
 * scales into a padded FFmpeg image and copies its rows out. It then fixes alpha: premultiplied
 * when the source format has alpha, fully opaque otherwise. rotatedClockwise writes each pixel to
 * its turned position in a new buffer.
 */
#include "platform/media/PixelConversion.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstddef>
#include <cstring>
#include <memory>

namespace pellora::platform {
namespace {
// Pixels of slack at the end of each scaled row, beyond the 64-byte alignment of its stride.
constexpr int scalerRowPadding = 16;
}  // namespace

std::optional<PixelBuffer> convertedPixels(const std::uint8_t* const planes[], const int strides[], int width,
                                           int height, int pixelFormat, PixelSize size) {
  // Zero or negative sizes give none before libswscale is called.
  if (width <= 0 || height <= 0 || size.width <= 0 || size.height <= 0) return std::nullopt;
  const auto source = static_cast<AVPixelFormat>(pixelFormat);
  std::unique_ptr<SwsContext, void (*)(SwsContext*)> context(
      sws_getContext(width, height, source, size.width, size.height, AV_PIX_FMT_RGB32, SWS_AREA, nullptr, nullptr,
                     nullptr),
      &sws_freeContext);
  if (!context) return std::nullopt;
  // libswscale's vector code stores whole blocks, past a row's last pixel for some widths: it
  // writes into FFmpeg's own padded, aligned image, whose rows are then copied out.
  std::uint8_t* scaled[4] = {};
  int scaledStrides[4] = {};
  // The extra width gives the scaler room to overrun each row, so its block stores stay inside the
  // allocation.
  if (av_image_alloc(scaled, scaledStrides, size.width + scalerRowPadding, size.height, AV_PIX_FMT_RGB32, 64) < 0) {
    return std::nullopt;
  }
  std::unique_ptr<std::uint8_t, void (*)(std::uint8_t*)> scaledImage(scaled[0], [](std::uint8_t* image) {
    av_free(image);
  });
  // sws_scale returns the number of output rows written; any other count means the scale failed.
  if (sws_scale(context.get(), planes, strides, 0, height, scaled, scaledStrides) != size.height) {
    return std::nullopt;
  }
  PixelBuffer pixels(size.width, size.height);
  // RGB32 uses four bytes a pixel; only the visible width is copied out of each padded stride.
  const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 4;
  for (int y = 0; y < size.height; ++y) {
    std::memcpy(pixels.pixels.data() + static_cast<std::size_t>(y) * size.width,
                scaled[0] + static_cast<std::ptrdiff_t>(y) * scaledStrides[0], rowBytes);
  }
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(source);
  if (descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0) {
    for (std::uint32_t& pixel : pixels.pixels) {
      const std::uint32_t a = pixel >> 24;
      if (a == 255) continue;
      // Rounds to nearest. For example, c = 200 and a = 128 gives (25600 + 127) / 255 = 100.
      const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      pixel = a << 24 | times(pixel >> 16 & 0xff) << 16 | times(pixel >> 8 & 0xff) << 8 | times(pixel & 0xff);
    }
  } else {
    // Without source alpha the scaler's alpha byte is undefined, so every pixel is made opaque.
    for (std::uint32_t& pixel : pixels.pixels) pixel |= 0xff000000u;
  }
  return pixels;
}

PixelBuffer rotatedClockwise(const PixelBuffer& pixels, int quarterTurns) {
  // Brings any count into 0 to 3, so -1 becomes 3 clockwise turns.
  quarterTurns = ((quarterTurns % 4) + 4) % 4;
  if (quarterTurns == 0) return pixels;
  const int w = pixels.width;
  const int h = pixels.height;
  // An odd number of turns swaps width and height.
  PixelBuffer turned = quarterTurns == 2 ? PixelBuffer(w, h) : PixelBuffer(h, w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t pixel = pixels.pixel(x, y);
      switch (quarterTurns) {
        // For one turn, (x, y) moves to (h-1-y, x). In a 3×2 picture, the top-left pixel lands at
        // (1, 0), the top-right of the 2×3 result.
        case 1: turned.setPixel(h - 1 - y, x, pixel); break;
        case 2: turned.setPixel(w - 1 - x, h - 1 - y, pixel); break;
        default: turned.setPixel(y, w - 1 - x, pixel); break;
      }
    }
  }
  return turned;
}

}  // namespace pellora::platform
