#pragma once
// File sizes as text, in the file style with decimal units (1 KB = 1000 bytes): "Zero KB",
// "1 byte", "532 bytes", "2 KB" (KB whole), "1.5 MB" (MB to one decimal), "1.23 GB" (GB and up to
// two decimals), rounded half up, trailing zeros dropped, the number in the user's locale.
#include <cstdint>
#include <string>

namespace pellora::platform {

class ByteCountFormatter {
 public:
  // An empty locale means the user's.
  static std::string string(int64_t byteCount, const std::string& locale = {});
};

}  // namespace pellora::platform
