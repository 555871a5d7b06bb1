/*
 * Reads a JPEG's or PNG's size, sample depth, alpha, resolution and colour model from its first
 * bytes, without decoding any pixels. readImageHeader opens the file and checks the JPEG
 * start-of-image marker or the PNG signature. It then passes the stream, positioned just after
 * that signature, to readJpeg or readPng. Each walk reads a small fixed prefix of every segment or
 * chunk, skips the rest with fseek, and stops after maximumSegments steps.
 */
#include "platform/media/ImageHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pellora::platform {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// A file without any header is never walked further than this many segments or chunks.
constexpr int maximumSegments = 4096;

// True only when all count bytes arrived; a short read at end of file and a read error both give
// false.
bool readBytes(FILE* file, uint8_t* bytes, size_t count) { return std::fread(bytes, 1, count, file) == count; }

// Folds count bytes, most significant first, into one value; count is at most 4 here. Example:
// 0x01 0x2C gives 256 + 44 = 300.
uint32_t bigEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

// Maps a frame's component count to a colour model; any other count gives null, and colorModel
// stays unset.
const char* colorModelOfComponents(int components) {
  switch (components) {
    case 1: return "Gray";
    case 3: return "RGB";
    case 4: return "CMYK";
    default: return nullptr;
  }
}

// Accepts C0 to CF except C4, C8 and CC. Those three share the range but carry no frame header
// (Huffman tables, reserved, arithmetic conditioning).
bool isStartOfFrame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The progressive frames: Huffman (C2, C6) and arithmetic (CA, CE) coded.
bool isProgressiveFrame(uint8_t marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

// Starts just after FF D8 and returns at the first frame header. If the file ends, or the walk
// hits a scan or the end of the image first, the result is none. A JPEG header always reports no
// alpha.
std::optional<ImageHeader> readJpeg(FILE* file) {
  ImageHeader header;
  header.hasAlpha = false;
  for (int segment = 0; segment < maximumSegments; ++segment) {
    uint8_t byte = 0;
    // Every segment must begin with FF; any other byte means the walk has lost its place, so it
    // gives up.
    if (!readBytes(file, &byte, 1) || byte != 0xFF) return std::nullopt;
    uint8_t marker = 0xFF;
    // Extra FF bytes before a marker code are fill and are skipped.
    while (marker == 0xFF) {
      if (!readBytes(file, &marker, 1)) return std::nullopt;
    }
    // TEM and RST0 to RST7 have no length field, so nothing is read or skipped after them.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;            // image data before a frame header
    uint8_t lengthBytes[2];
    if (!readBytes(file, lengthBytes, 2)) return std::nullopt;
    const uint32_t length = bigEndian(lengthBytes, 2);
    // The length counts its own two bytes, so a value below 2 is malformed; the check also keeps
    // length - 2 from wrapping.
    if (length < 2) return std::nullopt;
    uint8_t body[16] = {};
    // At most 16 bytes are read, which covers the JFIF fields up to offset 11 and the first 6
    // bytes of a frame header. Example: for length 19, 16 bytes are read and 1 is skipped.
    const uint32_t wanted = std::min<uint32_t>(length - 2, sizeof body);
    if (!readBytes(file, body, wanted)) return std::nullopt;
    if (marker == 0xE0 && wanted >= 12 && std::memcmp(body, "JFIF\0", 5) == 0) {
      const int units = body[7];
      const double x = bigEndian(body + 8, 2), y = bigEndian(body + 10, 2);
      // Unit 1 is dots per inch and 2 is dots per centimetre; 0 gives only an aspect ratio and
      // leaves the resolution unset. Example: 118 per cm × 2.54 = 299.72 dpi.
      const double scale = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
      if (scale > 0 && x > 0 && y > 0) {
        header.dpiWidth = x * scale;
        header.dpiHeight = y * scale;
      }
    } else if (isStartOfFrame(marker) && wanted >= 6) {
      // Frame header layout: precision, then height, then width (two bytes each), then the
      // component count.
      header.depth = body[0];
      header.height = static_cast<int>(bigEndian(body + 1, 2));
      header.width = static_cast<int>(bigEndian(body + 3, 2));
      if (const char* model = colorModelOfComponents(body[5])) header.colorModel = model;
      header.progressive = isProgressiveFrame(marker);
      return header;
    }
    // Skips the unread remainder of the segment. Seeking past the end can succeed, and the next
    // read then fails.
    if (std::fseek(file, static_cast<long>(length - 2 - wanted), SEEK_CUR) != 0) return std::nullopt;
  }
  return std::nullopt;
}

// Starts after the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, its data and a
// 4-byte CRC. Fields gathered before the walk stops are kept, but without an IHDR the result is
// none.
std::optional<ImageHeader> readPng(FILE* file) {
  ImageHeader header;
  bool sawHeader = false;
  for (int chunk = 0; chunk < maximumSegments; ++chunk) {
    uint8_t start[8];
    if (!readBytes(file, start, 8)) break;
    const uint32_t length = bigEndian(start, 4);
    // PNG caps chunk lengths at 2^31 − 1, and the cap also keeps the fseek offset within a long.
    if (length > 0x7FFFFFFF) break;
    const std::string type(reinterpret_cast<const char*>(start + 4), 4);
    uint8_t body[13] = {};
    // Thirteen bytes is IHDR's full size; pHYs needs 9 of them.
    const uint32_t wanted = std::min<uint32_t>(length, sizeof body);
    if (!readBytes(file, body, wanted)) break;
    if (type == "IHDR" && wanted == 13) {
      sawHeader = true;
      header.width = static_cast<int>(bigEndian(body, 4));
      header.height = static_cast<int>(bigEndian(body + 4, 4));
      // Colour types: 0 gray, 2 RGB, 3 palette, 4 gray with alpha, 6 RGB with alpha.
      const int colorType = body[9];
      header.depth = colorType == 3 ? 8 : body[8];  // palette entries are 8-bit samples
      header.hasAlpha = colorType == 4 || colorType == 6;
      header.colorModel = colorType == 0 || colorType == 4 ? "Gray" : "RGB";
    } else if (type == "pHYs" && wanted == 9 && body[8] == 1) {  // pixels per metre
      header.dpiWidth = bigEndian(body, 4) * 0.0254;
      header.dpiHeight = bigEndian(body + 4, 4) * 0.0254;
    } else if (type == "tRNS") {
      // A tRNS chunk gives transparency even to colour types 0, 2 and 3, which have no alpha
      // channel.
      header.hasAlpha = true;
    } else if (type == "IDAT" || type == "IEND") {
      // Image data follows every chunk read here, so the walk ends there.
      break;
    }
    // Skips the data not read plus the 4-byte CRC.
    if (std::fseek(file, static_cast<long>(length - wanted) + 4, SEEK_CUR) != 0) break;  // rest and CRC
  }
  if (!sawHeader) return std::nullopt;
  return header;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  uint8_t signature[8];
  // Only two bytes are read first, which is enough to recognise a JPEG; six more complete the PNG
  // signature.
  if (!readBytes(file.get(), signature, 2)) return std::nullopt;
  if (signature[0] == 0xFF && signature[1] == 0xD8) return readJpeg(file.get());
  static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!readBytes(file.get(), signature + 2, 6) || std::memcmp(signature, pngSignature, 8) != 0) return std::nullopt;
  return readPng(file.get());
}

}  // namespace pellora::platform
