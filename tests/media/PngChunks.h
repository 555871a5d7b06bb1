#pragma once
// PNG files as bytes, chunk by chunk, for tests of what readers make of damaged files.
#include <zlib.h>

#include <string>

namespace pellora::testing::png {

// A PNG chunk: length, type, data and CRC.
inline std::string chunk(const std::string& type, const std::string& data) {
  const auto bigEndian = [](uLong value) {
    return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  };
  const std::string typed = type + data;
  return bigEndian(data.size()) + typed +
         bigEndian(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
}

// A 16 × 16 one-bit grey PNG, black on the left and white on the right, whose background colour and
// text come after its image data, followed by `ending`.
inline std::string halved(const std::string& ending) {
  std::string rows;
  for (int y = 0; y < 16; ++y) rows += std::string("\0\0\xff", 3);  // filter byte, 8 black, 8 white
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string compressed(size, '\0');
  compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));
  compressed.resize(size);
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", std::string("\0\0\0\x10\0\0\0\x10\x01\0\0\0\0", 13)) +
         chunk("IDAT", compressed) + chunk("bKGD", std::string("\0\x01", 2)) +
         chunk("tEXt", std::string("Comment\0small", 13)) + ending;
}

}  // namespace pellora::testing::png
