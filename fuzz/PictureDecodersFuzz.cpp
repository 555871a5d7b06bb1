// Feeds arbitrary bytes to the picture decoders: a video's frame (FFmpeg), a HEIF picture
// (libheif), a still picture through Qt's image readers (the installed decoder), and raw planes through the pixel conversion at every size and format the input
// names. None may crash, hang or write outside its buffers, whatever the content.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

#include "FileFuzzInput.h"
#include "platform/media/HeifPicture.h"
#include "platform/media/PixelConversion.h"
#include "platform/media/VideoFrame.h"
#include "platform/qt/QtPictureDecoder.h"

using namespace pellora::platform;

namespace {
// The first bytes choose a source size, a pixel format and a target size; the rest fill the planes.
std::optional<PixelBuffer> convertedRawPlanes(const uint8_t* data, size_t size) {
  if (size < 6) return std::nullopt;
  const int width = 1 + data[0] % 96;
  const int height = 1 + data[1] % 96;
  const auto format = static_cast<AVPixelFormat>(data[2] % AV_PIX_FMT_NB);
  const PixelSize target{1 + data[3] % 96, 1 + data[4] % 96};
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  if (descriptor == nullptr || (descriptor->flags & AV_PIX_FMT_FLAG_HWACCEL) != 0) return std::nullopt;
  uint8_t* planes[4] = {};
  int strides[4] = {};
  const int bytes = av_image_alloc(planes, strides, width, height, format, 64);
  if (bytes < 0) return std::nullopt;
  std::unique_ptr<uint8_t, void (*)(uint8_t*)> image(planes[0], [](uint8_t* p) { av_free(p); });
  for (int i = 0; i < bytes; ++i) planes[0][i] = data[5 + i % (size - 5)];
  return convertedPixels(planes, strides, width, height, format, target);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0] % 4;
  ++data;
  --size;
  DecodingLimits limits;
  limits.maximumPixels = 4'000'000;  // a fuzzer's memory limit, not the program's
  std::optional<PixelBuffer> pixels;
  switch (choice) {
    case 0: pixels = decodeVideoFrame(fuzzInputFile(data, size, ".mov"), {64, 64}, limits); break;
    case 1: pixels = decodeHeifPicture(fuzzInputFile(data, size, ".heic"), PixelSize{64, 64}, limits); break;
    case 2: pixels = QtPictureDecoder().decode(fuzzInputFile(data, size, ".jpg"), PixelSize{64, 64}, limits); break;
    default: pixels = convertedRawPlanes(data, size); break;
  }
  if (pixels && pixels->pixels.size() != static_cast<size_t>(pixels->width) * pixels->height) __builtin_trap();
  return 0;
}
