/*
 * Reads HEIF metadata through libheif without decoding pixels. isHeifFile hands the file's first
 * 32 bytes to libheif's brand check. readHeifMetadata opens the file and takes the primary image
 * handle, then fills a HeifMetadata with size, alpha, luma depth and the raw colour profile.
 * readMetadataBlocks then adds the first usable Exif block and the first XMP block. The context
 * and the handle are held by unique_ptrs with libheif's release functions, so every early return
 * frees them.
 */
#include "platform/media/HeifMetadata.h"

#include <libheif/heif.h>

#include <cstdio>
#include <memory>

namespace pellora::platform {
namespace {

// An Exif block in HEIF starts with the offset of the TIFF header, counted after these 4 bytes.
std::vector<uint8_t> tiffPart(const std::vector<uint8_t>& block) {
  // Fewer than 4 bytes hold no offset, so the result is empty.
  if (block.size() < 4) return {};
  // The offset is big-endian: 00 00 00 06 skips six bytes after the prefix, so the result starts
  // at byte 10 of the block.
  const uint32_t offset = uint32_t(block[0]) << 24 | uint32_t(block[1]) << 16 | uint32_t(block[2]) << 8 | block[3];
  // Comparing against size - 4, which cannot wrap after the check above, keeps 4 + offset within
  // the block even for a huge offset.
  if (offset > block.size() - 4) return {};
  return std::vector<uint8_t>(block.begin() + 4 + offset, block.end());
}

std::vector<uint8_t> metadataBlock(const heif_image_handle* handle, heif_item_id id) {
  // A block of size 0 and a failed read both give an empty vector, so callers cannot tell them
  // apart.
  std::vector<uint8_t> bytes(heif_image_handle_get_metadata_size(handle, id));
  if (bytes.empty() || heif_image_handle_get_metadata(handle, id, bytes.data()).code != heif_error_Ok) return {};
  return bytes;
}

void readMetadataBlocks(const heif_image_handle* handle, HeifMetadata& metadata) {
  // The nullptr type filter counts blocks of every type.
  const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
  if (count <= 0) return;
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  // libheif may list fewer IDs than counted, so only the listed ones are read.
  const int listed = heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
  for (int i = 0; i < listed; ++i) {
    const std::string type = heif_image_handle_get_metadata_type(handle, ids[i]);
    const char* contentType = heif_image_handle_get_metadata_content_type(handle, ids[i]);
    // Only the first Exif block is kept. An empty TIFF part leaves exifTiff empty, so a later Exif
    // block can still fill it.
    if (type == "Exif" && metadata.exifTiff.empty()) {
      metadata.exifTiff = tiffPart(metadataBlock(handle, ids[i]));
    } else if (type == "mime" && contentType != nullptr && std::string(contentType) == "application/rdf+xml" &&
               metadata.xmpPacket.empty()) {
      // XMP is a "mime" block with content type application/rdf+xml; its bytes are copied into the
      // string as they are.
      const auto bytes = metadataBlock(handle, ids[i]);
      metadata.xmpPacket.assign(bytes.begin(), bytes.end());
    }
  }
}

}  // namespace

bool isHeifFile(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  uint8_t bytes[32];
  // A shorter file passes fewer bytes, and libheif judges from those.
  const size_t length = std::fread(bytes, 1, sizeof bytes, file.get());
  const auto result = heif_check_filetype(bytes, static_cast<int>(length));
  // A brand whose codec libheif lacks still counts as HEIF.
  return result == heif_filetype_yes_supported || result == heif_filetype_yes_unsupported;
}

std::optional<HeifMetadata> readHeifMetadata(const std::string& path) {
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), &heif_context_free);
  if (!context || heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok) {
    return std::nullopt;
  }
  heif_image_handle* rawHandle = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return std::nullopt;
  std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(rawHandle, &heif_image_handle_release);

  HeifMetadata metadata;
  metadata.width = heif_image_handle_get_width(handle.get());
  metadata.height = heif_image_handle_get_height(handle.get());
  metadata.hasAlpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  const int bits = heif_image_handle_get_luma_bits_per_pixel(handle.get());
  // Depth stays unset when libheif reports no positive bit count.
  if (bits > 0) metadata.depth = bits;
  const size_t profileSize = heif_image_handle_get_raw_color_profile_size(handle.get());
  if (profileSize > 0) {
    metadata.iccProfile.resize(profileSize);
    // A failed read clears the profile, so no half-filled buffer remains.
    if (heif_image_handle_get_raw_color_profile(handle.get(), metadata.iccProfile.data()).code != heif_error_Ok) {
      metadata.iccProfile.clear();
    }
  }
  readMetadataBlocks(handle.get(), metadata);
  return metadata;
}

}  // namespace pellora::platform
