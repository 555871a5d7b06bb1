/*
 * Tests how MetadataSource values are made from raw integers and from ExifTool group names.
 * makeMetadataSource accepts only the raw range that allMetadataSources lists in order.
 * fromExifToolGroupString maps whole group names to their own source and everything else to
 * otherExifToolGroup.
 */
#include "catalogue/MetadataSource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace pellora;

TEST(MetadataSource, RawValuesOutsideTheRangeHaveNoSource) {
  // 0 is noSource, and 32 (xmp) is the highest raw value accepted.
  EXPECT_EQ(makeMetadataSource(0), MetadataSource::noSource);
  EXPECT_EQ(makeMetadataSource(31), MetadataSource::spotlight);
  EXPECT_EQ(makeMetadataSource(32), MetadataSource::xmp);
  EXPECT_EQ(makeMetadataSource(33), std::nullopt);
  // Values on either side of the range give no source rather than a default.
  EXPECT_EQ(makeMetadataSource(-1), std::nullopt);

  const auto& all = allMetadataSources();
  // 33 sources cover the raw values 0 to 32, and each sits at the index equal to its raw value.
  ASSERT_EQ(all.size(), 33u);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(rawValue(all[i]), static_cast<std::int64_t>(i));
}

TEST(MetadataSource, FromExifToolGroupString) {
  // Each group name paired with the source it must map to. Both XMP and xmp map to xmp.
  const std::vector<std::pair<std::string, MetadataSource>> cases = {
      {"ExifToolGeneric", MetadataSource::exifTool},
      {"EXIF", MetadataSource::exif},
      {"IPTC", MetadataSource::iptc},
      {"JFIF", MetadataSource::jfif},
      {"JPEG", MetadataSource::jpeg},
      {"Jpeg2000", MetadataSource::jpeg2000},
      {"PNG", MetadataSource::png},
      {"RAF", MetadataSource::raf},
      {"PanasonicRaw", MetadataSource::panasonicRaw},
      {"DNG", MetadataSource::dng},
      {"RIFF", MetadataSource::riff},
      {"QuickTime", MetadataSource::quickTime},
      {"H264", MetadataSource::h264},
      {"MPEG", MetadataSource::mpeg},
      {"Matroska", MetadataSource::matroska},
      {"MakerNotes", MetadataSource::makerNotes},
      {"PDF", MetadataSource::pdf},
      {"ID3", MetadataSource::id3},
      {"AIFF", MetadataSource::aiff},
      {"Vorbis", MetadataSource::vorbis},
      {"FLAC", MetadataSource::flac},
      {"Ogg", MetadataSource::ogg},
      {"GIF", MetadataSource::gif},
      {"Photoshop", MetadataSource::photoshop},
      {"Composite", MetadataSource::composite},
      {"XMP", MetadataSource::xmp},
      {"xmp", MetadataSource::xmp},
      // Whole names only: prefixes, longer names and the groups without a source of their own.
      {"XMP-dc", MetadataSource::otherExifToolGroup},
      {"XM", MetadataSource::otherExifToolGroup},
      {"", MetadataSource::otherExifToolGroup},
      {"File", MetadataSource::otherExifToolGroup},
      {"ExifTool", MetadataSource::otherExifToolGroup},
      {"APP14", MetadataSource::otherExifToolGroup},
      {"ICC_Profile", MetadataSource::otherExifToolGroup},
      {"MPF", MetadataSource::otherExifToolGroup},
      {"Spotlight", MetadataSource::otherExifToolGroup},
  };
  // The group name is printed when a row fails.
  for (const auto& [group, source] : cases) EXPECT_EQ(fromExifToolGroupString(group), source) << group;
}
