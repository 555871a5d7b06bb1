#pragma once
// Pixels in memory: premultiplied ARGB, one 32-bit word a pixel (0xAARRGGBB), rows from the top.
#include <cstdint>
#include <vector>

namespace pellora::platform {

struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height words

  PixelBuffer() = default;
  // All transparent.
  PixelBuffer(int width, int height)
      : width(width), height(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  bool isEmpty() const { return width <= 0 || height <= 0; }
  std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void setPixel(int x, int y, std::uint32_t argb) { pixels[static_cast<std::size_t>(y) * width + x] = argb; }
  static std::uint8_t alpha(std::uint32_t argb) { return static_cast<std::uint8_t>(argb >> 24); }
};

}  // namespace pellora::platform
