/*
 * Decodes a HEIF file's picture to a pixel buffer within DecodingLimits. decodeHeifPicture checks
 * the file and the deadline, then caps libheif's image size. It takes the primary handle, or
 * through chosenImage a smaller stored thumbnail, decodes it to interleaved 8-bit RGBA and passes
 * that plane to convertedPixels at the fitted size. limits.expired() is checked again between
 * costly steps, so an expired request stops early. The Context, Handle and Picture aliases give
 * each libheif object its release function.
 */
#include "platform/media/HeifPicture.h"

#include <libheif/heif.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/PixelConversion.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

using Context = std::unique_ptr<heif_context, void (*)(heif_context*)>;
using Handle = std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)>;
using Picture = std::unique_ptr<heif_image, void (*)(const heif_image*)>;

// Width times height in 64 bits, so two large int sides cannot overflow.
std::int64_t pixelsOf(const heif_image_handle* handle) {
  return static_cast<std::int64_t>(heif_image_handle_get_width(handle)) * heif_image_handle_get_height(handle);
}

// The smallest stored thumbnail that still covers the size asked, else the primary image.
Handle chosenImage(Handle primary, PixelSize fitWithin) {
  const int count = heif_image_handle_get_number_of_thumbnails(primary.get());
  // With no thumbnails the primary handle is returned unchanged.
  if (count <= 0) return primary;
  std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
  heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), ids.data(), count);
  // The primary's size fitted within the bound. A thumbnail qualifies only when both of its sides
  // reach that size, so it never has to be enlarged.
  const PixelSize wanted = fittedPixelSize(
      {heif_image_handle_get_width(primary.get()), heif_image_handle_get_height(primary.get())}, fitWithin);
  Handle best(nullptr, &heif_image_handle_release);
  for (const heif_item_id id : ids) {
    heif_image_handle* raw = nullptr;
    // A thumbnail libheif cannot open is skipped.
    if (heif_image_handle_get_thumbnail(primary.get(), id, &raw).code != heif_error_Ok) continue;
    Handle thumbnail(raw, &heif_image_handle_release);
    const int w = heif_image_handle_get_width(raw);
    const int h = heif_image_handle_get_height(raw);
    if (w < wanted.width || h < wanted.height) continue;
    // Among qualifying thumbnails the one with fewest pixels wins, and the first one kept wins
    // ties. A thumbnail that is replaced or not chosen is released when its Handle goes out of
    // scope.
    if (!best || pixelsOf(raw) < pixelsOf(best.get())) best = std::move(thumbnail);
  }
  // With no qualifying thumbnail the primary is returned.
  return best ? std::move(best) : std::move(primary);
}

}  // namespace

std::optional<PixelBuffer> decodeHeifPicture(const std::string& path, std::optional<PixelSize> fitWithin,
                                             const DecodingLimits& limits) {
  if (!isRegularFile(path) || limits.expired()) return std::nullopt;
  Context context(heif_context_alloc(), &heif_context_free);
  if (!context) return std::nullopt;
  // libheif refuses images of more than this side squared pixels while reading the file.
  heif_context_set_maximum_image_size_limit(context.get(),
                                            static_cast<int>(std::sqrt(static_cast<double>(limits.maximumPixels))));
  if (heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok) return std::nullopt;
  heif_image_handle* raw = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &raw).code != heif_error_Ok) return std::nullopt;
  Handle handle(raw, &heif_image_handle_release);
  // Zero-sized primaries, and any whose pixel count exceeds maximumPixels, stop here before
  // anything is decoded.
  if (pixelsOf(handle.get()) <= 0 || pixelsOf(handle.get()) > limits.maximumPixels) return std::nullopt;
  // A thumbnail is considered only when a fit is asked.
  if (fitWithin) handle = chosenImage(std::move(handle), *fitWithin);
  if (limits.expired()) return std::nullopt;

  std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(heif_decoding_options_alloc(),
                                                                                   &heif_decoding_options_free);
  // Images deeper than 8 bits are reduced to 8 bits per channel, so the plane matches
  // AV_PIX_FMT_RGBA.
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get())
          .code != heif_error_Ok) {
    return std::nullopt;
  }
  Picture picture(decoded, &heif_image_release);
  if (limits.expired()) return std::nullopt;
  const int width = heif_image_get_width(decoded, heif_channel_interleaved);
  const int height = heif_image_get_height(decoded, heif_channel_interleaved);
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  if (plane == nullptr || width <= 0 || height <= 0) return std::nullopt;
  // Without a fit the decoded size is kept. With one, a larger thumbnail or primary is scaled down
  // to the fitted size.
  const PixelSize size = fitWithin ? fittedPixelSize({width, height}, *fitWithin) : PixelSize{width, height};
  // RGBA is a single interleaved plane; the other plane slots stay empty.
  const std::uint8_t* planes[4] = {plane, nullptr, nullptr, nullptr};
  const int strides[4] = {stride, 0, 0, 0};
  // The plane belongs to picture, which stays alive until this call returns.
  return convertedPixels(planes, strides, width, height, AV_PIX_FMT_RGBA, size);
}

}  // namespace pellora::platform
