#pragma once
// What the first bytes of a JPEG or PNG file tell about its pixels: size, bits per sample, alpha,
// resolution and colour model. Read with a bounded walk over the file's segments or chunks.
#include <optional>
#include <string>

namespace pellora::platform {

struct ImageHeader {
  std::optional<int> width;
  std::optional<int> height;
  std::optional<int> depth;  // bits per sample
  std::optional<bool> hasAlpha;
  std::optional<double> dpiWidth;
  std::optional<double> dpiHeight;
  std::optional<std::string> colorModel;  // "RGB", "Gray" or "CMYK"
  bool progressive = false;               // a JPEG coded in successive scans
};

// The header of a JPEG or PNG file; none for other files or unreadable ones.
std::optional<ImageHeader> readImageHeader(const std::string& path);

}  // namespace pellora::platform
