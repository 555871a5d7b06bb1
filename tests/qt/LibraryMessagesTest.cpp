// The image libraries' own messages about damaged files (libpng's through Qt, libtiff's straight
// from libtiff) and Qt's warnings: developer traces, on standard error only while they are on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../core/TempDir.h"
#include "platform/core/Log.h"
#include "platform/qt/QtLibraryMessages.h"
#include "platform/qt/QtPictureDecoder.h"

using namespace pellora::platform;

namespace {

// Appends the low `bytes` bytes of value, most significant first, dropping any higher bytes; for
// example bigEndian(42, 2) gives the two bytes 0x00 0x2A.
std::string bigEndian(std::uint32_t value, int bytes) {
  std::string text;
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) text += static_cast<char>(value >> shift);
  return text;
}

// A PNG whose image data fails its checksum.
std::string pngWithBadImageData() {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "png");
  std::string png = bytes.toStdString();
  // The four bytes just before the chunk type "IDAT" hold the chunk's data length, read big-endian
  // by the loop below.
  const std::size_t data = png.find("IDAT");
  std::uint32_t length = 0;
  for (int i = -4; i < 0; ++i) length = length << 8 | static_cast<std::uint8_t>(png[data + i]);
  // A chunk is its type (4 bytes), then its data (length bytes), then its CRC, so this flips bits
  // in the CRC's first byte. The pixel data stays intact, but the checksum no longer matches.
  png[data + 4 + length] ^= 0x5a;
  return png;
}

// A 2 × 2 grey TIFF with a tag libtiff does not know.
std::string tiffWithUnknownTag() {
  // Each directory entry is the tag, type 3 and a count of 1. The value comes next, left-justified
  // in its 4-byte field and padded with two zero bytes.
  const auto entry = [](int tag, std::uint32_t value) {
    return bigEndian(tag, 2) + bigEndian(3, 2) + bigEndian(1, 4) + bigEndian(value, 2) + std::string(2, '\0');
  };
  // The header is "MM" for big-endian, then 42, then the first directory's offset 12. Bytes 8 to
  // 11 are the four 8-bit pixels of the 2 × 2 image, and the entry count of 10 follows.
  std::string tiff = "MM" + bigEndian(42, 2) + bigEndian(12, 4) + std::string(4, '\x80') + bigEndian(10, 2);
  // Strip offset 8 and byte count 4 point at those four pixel bytes; tag 50000 is the entry
  // libtiff reports as unknown.
  for (const auto& [tag, value] : {std::pair{256, 2u}, {257, 2u}, {258, 8u}, {259, 1u}, {262, 1u}, {273, 8u},
                                   {277, 1u}, {278, 2u}, {279, 4u}, {50000, 7u}}) {
    tiff += entry(tag, value);
  }
  // A next-directory offset of 0 ends the chain of directories.
  return tiff + bigEndian(0, 4);
}

// What the damaged files' reading and a Qt warning write to standard error.
std::string standardErrorOfReading(const std::vector<std::string>& files) {
  const pellora::testing::TempDir folder;
  const std::string captured = (folder / "stderr").string();
  // Flushing first keeps output buffered before the redirect out of the captured file.
  std::fflush(stderr);
  // The duplicate keeps the original standard error so it can be put back with dup2 afterwards.
  const int saved = ::dup(STDERR_FILENO);
  // This text is not empty, so the test's first expectation fails rather than passing silently.
  if (std::freopen(captured.c_str(), "w", stderr) == nullptr) return "stderr not captured";
  for (const std::string& file : files) QtPictureDecoder().decode(file, std::nullopt, DecodingLimits());
  qWarning("a warning of Qt's");
  // Flushing before the descriptor is restored makes everything written so far land in the file.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(captured);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(LibraryMessages, GoToStandardErrorOnlyAsDeveloperTraces) {
  const pellora::testing::TempDir folder;
  const std::vector<std::string> files{folder / "bad-data.png", folder / "unknown-tag.tif"};
  std::ofstream(files[0], std::ios::binary) << pngWithBadImageData();
  std::ofstream(files[1], std::ios::binary) << tiffWithUnknownTag();
  // The current setting is saved and put back at the end, so later tests see it unchanged.
  const bool tracing = debugTracesEnabled();
  routeLibraryMessagesToDebugLog();

  setDebugTracesEnabled(false);
  EXPECT_EQ(standardErrorOfReading(files), "");

  setDebugTracesEnabled(true);
  const std::string traced = standardErrorOfReading(files);
  EXPECT_NE(traced.find("libpng error: IDAT: CRC error"), std::string::npos) << traced;
  EXPECT_NE(traced.find("libtiff warning in TIFFReadDirectory: Unknown field with tag 50000"), std::string::npos)
      << traced;
  EXPECT_NE(traced.find("Qt: a warning of Qt's"), std::string::npos) << traced;

  setDebugTracesEnabled(tracing);
  // A null handler puts Qt's default message handler back in place of the one installed by
  // routeLibraryMessagesToDebugLog.
  qInstallMessageHandler(nullptr);
}
