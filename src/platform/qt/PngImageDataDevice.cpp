/*
 * Serves a PNG file's bytes up to the end of its image data, then a fixed end chunk.
 * imageDataEnd() walks the chunk headers to find that offset. The constructor keeps it, and
 * readData() copies file bytes below it and end-chunk bytes after it, so size() is that offset
 * plus twelve.
 */
#include "platform/qt/PngImageDataDevice.h"

#include <algorithm>
#include <array>

namespace pellora::platform {
namespace {

constexpr std::array<char, 8> signature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
// An empty IEND chunk with its CRC.
constexpr std::array<char, 12> endChunk = {0, 0, 0, 0, 'I', 'E', 'N', 'D', '\xae', '\x42', '\x60', '\x82'};
constexpr qint64 chunkOverhead = 12;  // length, type and CRC
constexpr quint32 largestChunk = 0x7fffffff;

// Reads four bytes as an unsigned big-endian number, the byte order of a chunk's length field.
quint32 bigEndian32(const char* bytes) {
  const auto byte = [bytes](int i) { return static_cast<quint32>(static_cast<unsigned char>(bytes[i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

std::optional<qint64> PngImageDataDevice::imageDataEnd(QIODevice& file) {
  std::array<char, 8> bytes{};
  if (!file.seek(0) || file.read(bytes.data(), bytes.size()) != qint64{bytes.size()} || bytes != signature) {
    return std::nullopt;
  }
  const qint64 fileSize = file.size();
  std::optional<qint64> end;
  // Each pass reads one chunk's length and type. For example, a 13-byte chunk at offset 8 gives
  // next = 8 + 12 + 13 = 33. If a header cannot be read, the scan stops and returns whatever end
  // it has found so far.
  for (qint64 at = signature.size(); file.seek(at) && file.read(bytes.data(), bytes.size()) == qint64{bytes.size()};) {
    const quint32 length = bigEndian32(bytes.data());
    if (length > largestChunk) break;
    const qint64 next = at + chunkOverhead + length;
    const bool imageData = std::equal(bytes.begin() + 4, bytes.end(), "IDAT");
    // Only an image data chunk running past the file's size voids the result, even when earlier
    // image data chunks were whole.
    if (imageData && next > fileSize) return std::nullopt;  // the pixels themselves are cut short
    if (imageData) {
      end = next;
    } else if (end) {
      break;
    }
    at = next;
  }
  return end;
}

PngImageDataDevice::PngImageDataDevice(QIODevice& file, qint64 imageDataEnd) : file_(file), imageDataEnd_(imageDataEnd) {}

qint64 PngImageDataDevice::size() const { return imageDataEnd_ + qint64{endChunk.size()}; }

qint64 PngImageDataDevice::readData(char* data, qint64 length) {
  qint64 at = pos(), done = 0;
  // A short file read is returned as it is, without the end chunk's bytes.
  if (at < imageDataEnd_) {
    const qint64 wanted = std::min(length, imageDataEnd_ - at);
    if (!file_.seek(at)) return -1;
    const qint64 read = file_.read(data, wanted);
    if (read < 0) return -1;
    if (read < wanted) return read;
    done = read;
    at += read;
  }
  // Here at - imageDataEnd_ stays within 0..11 because at < size(). For example, with the image
  // data ending at 1000, position 995 and length 20, five file bytes and twelve end bytes give 17.
  for (; done < length && at < size(); ++done, ++at) data[done] = endChunk[static_cast<std::size_t>(at - imageDataEnd_)];
  return done;
}

}  // namespace pellora::platform
