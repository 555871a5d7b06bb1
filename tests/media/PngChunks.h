#pragma once
// PNG files as bytes, chunk by chunk, for tests of what readers make of damaged files.
#include <zlib.h>

#include <string>
#include <vector>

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

// A side × side PNG of the colour type and bit depth: a frame a sixth of the side wide in the
// samples `frame` (one a channel), the rest in `middle`. `more` (a palette, transparency) comes
// before the image data.
inline std::string framed(int side, int colourType, int bitDepth, const std::vector<unsigned>& frame,
                          const std::vector<unsigned>& middle, const std::string& more = "") {
  const auto bigEndian = [](unsigned value) {
    return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  };
  std::string rows;
  for (int y = 0; y < side; ++y) {
    rows += '\0';  // no filter
    unsigned bits = 0;
    int count = 0;
    for (int x = 0; x < side; ++x) {
      const bool inFrame = x < side / 6 || y < side / 6 || x >= side - side / 6 || y >= side - side / 6;
      for (const unsigned sample : inFrame ? frame : middle) {
        if (bitDepth == 16) {
          rows += {char(sample >> 8), char(sample)};
          continue;
        }
        bits = bits << bitDepth | sample;
        count += bitDepth;
        if (count == 8) {
          rows += char(bits);
          bits = 0;
          count = 0;
        }
      }
    }
    if (count > 0) rows += char(bits << (8 - count));
  }
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string compressed(size, '\0');
  compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
           static_cast<uLong>(rows.size()));
  compressed.resize(size);
  const std::string header =
      bigEndian(side) + bigEndian(side) + char(bitDepth) + char(colourType) + std::string(3, '\0');
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + more + chunk("IDAT", compressed) + chunk("IEND", "");
}

}  // namespace pellora::testing::png
