#pragma once
// Where a stored metadata value came from: a reader, or an ExifTool tag group.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pellora {

enum class MetadataSource : std::int64_t {
  noSource = 0,
  basicInformation = 1,
  exifTool = 2,  // the extract script, tags without a group ("exiftoolgeneric")
  imageIO = 3,
  avKit = 4,
  exifToolRun = 5,  // marker: the extract script has been asked for the file
  exif = 6,
  iptc = 7,
  jfif = 8,
  jpeg = 9,
  jpeg2000 = 10,
  png = 11,
  raf = 12,
  panasonicRaw = 13,
  dng = 14,
  riff = 15,
  quickTime = 16,
  h264 = 17,
  mpeg = 18,
  matroska = 19,
  makerNotes = 20,
  pdf = 21,
  id3 = 22,
  aiff = 23,
  vorbis = 24,
  flac = 25,
  ogg = 26,
  gif = 27,
  photoshop = 28,
  composite = 29,
  otherExifToolGroup = 30,
  spotlight = 31,
  xmp = 32,
};

inline constexpr std::size_t metadataSourceCount = 33;

// Every source, 0 to 32 in ascending order.
const std::array<MetadataSource, metadataSourceCount>& allMetadataSources();

// The source with this raw value; none outside 0...32.
std::optional<MetadataSource> makeMetadataSource(std::int64_t rawValue);

constexpr std::int64_t rawValue(MetadataSource source) { return static_cast<std::int64_t>(source); }

// The source of an ExifTool group name, compared case-insensitively as a whole name;
// every group without a source of its own is otherExifToolGroup.
MetadataSource fromExifToolGroupString(std::string_view groupName);

}  // namespace pellora
