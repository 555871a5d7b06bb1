#pragma once
// HEIF files (HEIC, AVIF): the primary image's size, depth, alpha and ICC profile, and its Exif
// and XMP blocks, read from the file's boxes through libheif without decoding any image.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellora::platform {

struct HeifMetadata {
  int width = 0;
  int height = 0;
  std::optional<int> depth;
  bool hasAlpha = false;
  std::vector<uint8_t> iccProfile;
  std::vector<uint8_t> exifTiff;  // the Exif block from its TIFF header on
  std::string xmpPacket;
};

// True when the file's first bytes name a HEIF brand.
bool isHeifFile(const std::string& path);

// The primary image's metadata; none when libheif cannot read the file's structure.
std::optional<HeifMetadata> readHeifMetadata(const std::string& path);

}  // namespace pellora::platform
