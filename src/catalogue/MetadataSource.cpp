/*
 * Maps raw numbers and ExifTool group names onto MetadataSource. The group table is built once and
 * searched by the lowercased whole name.
 */
#include "catalogue/MetadataSource.h"

#include <string>
#include <unordered_map>

namespace pellora {

const std::array<MetadataSource, metadataSourceCount>& allMetadataSources() {
  // Built once, on the first call; the language makes this static initialisation thread-safe.
  static const auto all = [] {
    std::array<MetadataSource, metadataSourceCount> sources{};
    for (std::size_t i = 0; i < sources.size(); ++i) sources[i] = static_cast<MetadataSource>(i);
    return sources;
  }();
  return all;
}

std::optional<MetadataSource> makeMetadataSource(std::int64_t rawValue) {
  // For example, 32 gives xmp, while 33 and -1 give nullopt.
  if (rawValue < 0 || rawValue >= static_cast<std::int64_t>(metadataSourceCount)) return std::nullopt;
  return static_cast<MetadataSource>(rawValue);
}

MetadataSource fromExifToolGroupString(std::string_view groupName) {
  // The map is allocated and never destroyed, so it is still there for a lookup made during exit.
  static const auto& groups = *new std::unordered_map<std::string, MetadataSource>{
      {"exiftoolgeneric", MetadataSource::exifTool},
      {"exif", MetadataSource::exif},
      {"iptc", MetadataSource::iptc},
      {"jfif", MetadataSource::jfif},
      {"jpeg", MetadataSource::jpeg},
      {"jpeg2000", MetadataSource::jpeg2000},
      {"png", MetadataSource::png},
      {"raf", MetadataSource::raf},
      {"panasonicraw", MetadataSource::panasonicRaw},
      {"dng", MetadataSource::dng},
      {"riff", MetadataSource::riff},
      {"quicktime", MetadataSource::quickTime},
      {"h264", MetadataSource::h264},
      {"mpeg", MetadataSource::mpeg},
      {"matroska", MetadataSource::matroska},
      {"makernotes", MetadataSource::makerNotes},
      {"pdf", MetadataSource::pdf},
      {"id3", MetadataSource::id3},
      {"aiff", MetadataSource::aiff},
      {"vorbis", MetadataSource::vorbis},
      {"flac", MetadataSource::flac},
      {"ogg", MetadataSource::ogg},
      {"gif", MetadataSource::gif},
      {"photoshop", MetadataSource::photoshop},
      {"composite", MetadataSource::composite},
      {"xmp", MetadataSource::xmp},
  };
  // Group names are ASCII; only ASCII letters are folded.
  std::string lowered(groupName);
  for (char& c : lowered) {
    // Only A to Z change. For example, "QuickTime" finds quickTime, while "XMP-dc" becomes
    // "xmp-dc", which matches no whole name and gives otherExifToolGroup.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const auto found = groups.find(lowered);
  // noSource, basicInformation, imageIO, avKit, exifToolRun and spotlight are never answered here.
  return found == groups.end() ? MetadataSource::otherExifToolGroup : found->second;
}

}  // namespace pellora
