#include "platform/media/MpegAudioDuration.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

constexpr std::uint64_t id3HeaderSize = 10;
constexpr std::uint64_t id3v1Size = 128;

// Kilobits a second by bit-rate index (1 to 14): MPEG-1 layers I, II and III, then MPEG-2 and 2.5
// layer I, then their layers II and III.
constexpr int bitRates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

// The bits a second of the frame whose header these are; none for anything else.
std::optional<int> frameBitRate(const std::array<unsigned char, 4>& header) {
  if (header[0] != 0xff || (header[1] & 0xe0) != 0xe0) return std::nullopt;
  const int version = (header[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const int layer = (header[1] >> 1) & 3;    // 1: III, 2: II, 3: I, 0: reserved
  const int index = header[2] >> 4;          // 0: free format, 15: not allowed
  const int sampleRate = (header[2] >> 2) & 3;
  if (version == 1 || layer == 0 || index == 0 || index == 15 || sampleRate == 3) return std::nullopt;
  const int table = version == 3 ? 3 - layer : (layer == 3 ? 3 : 4);
  return bitRates[table][index - 1] * 1000;
}

}  // namespace

std::optional<double> mpegAudioDuration(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  std::array<unsigned char, id3HeaderSize> start{};
  if (!file.read(reinterpret_cast<char*>(start.data()), start.size())) return std::nullopt;
  std::uint64_t audioStart = 0;
  if (start[0] == 'I' && start[1] == 'D' && start[2] == '3') {
    // The tag's size is sync-safe (7 bits a byte); a footer doubles its header.
    const std::uint64_t size = std::uint64_t{start[6] & 0x7fu} << 21 | std::uint64_t{start[7] & 0x7fu} << 14 |
                               std::uint64_t{start[8] & 0x7fu} << 7 | std::uint64_t{start[9] & 0x7fu};
    audioStart = id3HeaderSize + size + ((start[5] & 0x10) != 0 ? id3HeaderSize : 0);
  }
  std::array<unsigned char, 4> header{};
  if (!file.seekg(static_cast<std::streamoff>(audioStart)) ||
      !file.read(reinterpret_cast<char*>(header.data()), header.size())) {
    return std::nullopt;
  }
  const auto bitRate = frameBitRate(header);
  if (!bitRate || !file.seekg(0, std::ios::end)) return std::nullopt;
  std::uint64_t end = static_cast<std::uint64_t>(file.tellg());
  std::array<char, 3> trailer{};
  if (end >= audioStart + id3v1Size && file.seekg(static_cast<std::streamoff>(end - id3v1Size)) &&
      file.read(trailer.data(), trailer.size()) && trailer == std::array<char, 3>{'T', 'A', 'G'}) {
    end -= id3v1Size;
  }
  return static_cast<double>(end - audioStart) * 8 / *bitRate;
}

}  // namespace pellora::platform
