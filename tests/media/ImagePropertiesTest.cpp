/*
 * Reads JPEG, PNG and HEIC fixtures through copyImageProperties and checks the top-level values
 * and the nested Exif, TIFF, GPS and IPTC dictionaries, then damaged PNGs, paths that are not
 * image files, the list of file types and the trimming of padded camera names. The helper text()
 * renders any value as one string, so numbers, texts and arrays all compare as strings, and
 * dictionary() lets a lookup run into a missing dictionary without a null check.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../core/TempDir.h"
#include "PngChunks.h"

#include "platform/media/ImageProperties.h"
#include "platform/media/ImagePropertyKeys.h"

namespace ip = pellora::platform::imageProperty;
using pellora::platform::copyImageProperties;
using pellora::platform::findProperty;
using pellora::platform::PropertyDictionary;
using pellora::platform::PropertyValue;

namespace {

std::string fixture(const char* name) { return std::string(PELLORA_TEST_FIXTURES) + "/media/" + name; }

// An absent key or a value that is not a dictionary gives a function-level static empty
// dictionary, so the reference stays valid after return and later lookups in it give "<absent>".
const PropertyDictionary& dictionary(const PropertyDictionary& properties, std::string_view key) {
  static const PropertyDictionary empty;
  const PropertyValue* value = findProperty(properties, key);
  return value && value->dictionary() ? *value->dictionary() : empty;
}

// A string comes back as is, a number as "#" and its description, and an array as "[" plus each
// element followed by ";" and then "]", so three numbers give "[2;3;2;]"; an array element that is
// neither string nor number shows as "?".
std::string text(const PropertyDictionary& properties, std::string_view key) {
  const PropertyValue* value = findProperty(properties, key);
  if (value == nullptr) return "<absent>";
  if (value->string()) return *value->string();
  if (value->number()) return "#" + value->number()->description();
  if (value->array()) {
    std::string joined = "[";
    for (const auto& element : *value->array()) {
      joined += element.string() ? *element.string() : element.number() ? element.number()->description() : "?";
      joined += ";";
    }
    return joined + "]";
  }
  return "<other>";
}

}  // namespace

TEST(ImageProperties, JpegTopLevelAndDictionaries) {
  const auto properties = copyImageProperties(fixture("photo.jpg"));
  ASSERT_TRUE(properties);
  EXPECT_EQ(text(*properties, ip::PixelWidth), "#64");
  EXPECT_EQ(text(*properties, ip::PixelHeight), "#48");
  EXPECT_EQ(text(*properties, ip::Depth), "#8");
  EXPECT_EQ(text(*properties, ip::HasAlpha), "#0");
  EXPECT_EQ(text(*properties, ip::DPIWidth), "#300");
  EXPECT_EQ(text(*properties, ip::ColorModel), "RGB");
  EXPECT_EQ(text(*properties, ip::ProfileName), "Pellora Test RGB");

  const auto& exif = dictionary(*properties, ip::ExifDictionary);
  EXPECT_EQ(text(exif, ip::ExifDateTimeOriginal), "2023:05:17 14:30:12");
  EXPECT_EQ(text(exif, ip::ExifOffsetTimeOriginal), "+02:00");
  EXPECT_EQ(text(exif, ip::ExifSubsecTimeOriginal), "25");
  EXPECT_EQ(text(exif, ip::ExifExposureTime), "#0.008");
  EXPECT_EQ(text(exif, ip::ExifFNumber), "#2.8");
  EXPECT_EQ(text(exif, ip::ExifISOSpeedRatings), "#200");
  EXPECT_EQ(text(exif, ip::ExifExposureProgram), "#2");
  EXPECT_EQ(text(exif, ip::ExifLensModel), "Test Lens 35mm");
  EXPECT_EQ(text(exif, ip::ExifVersion), "[2;3;2;]");

  const auto& tiff = dictionary(*properties, ip::TIFFDictionary);
  EXPECT_EQ(text(tiff, ip::TIFFMake), "Pellora");
  EXPECT_EQ(text(tiff, ip::TIFFModel), "Test Camera");

  const auto& gps = dictionary(*properties, ip::GPSDictionary);
  // The hemisphere is in the reference letter, while the coordinates below are positive numbers.
  EXPECT_EQ(text(gps, ip::GPSLatitudeRef), "S");
  EXPECT_EQ(text(gps, ip::GPSLongitudeRef), "W");
  EXPECT_NEAR(findProperty(gps, ip::GPSLatitude)->number()->doubleValue(), 22.9519, 1e-9);
  EXPECT_NEAR(findProperty(gps, ip::GPSLongitude)->number()->doubleValue(), 43.2105, 1e-9);
  EXPECT_EQ(text(gps, ip::GPSAltitude), "#710");
  EXPECT_EQ(text(gps, ip::GPSImgDirection), "#123.5");
  EXPECT_EQ(text(gps, ip::GPSVersion), "[2;3;0;0;]");

  const auto& iptc = dictionary(*properties, ip::IPTCDictionary);
  // Keywords and bylines are arrays, even with one element.
  EXPECT_EQ(text(iptc, ip::IPTCKeywords), "[alpha;beta;]");
  EXPECT_EQ(text(iptc, ip::IPTCByline), "[Ada Lovelace;]");
  EXPECT_EQ(text(iptc, ip::IPTCCity), "Rio de Janeiro");
  EXPECT_EQ(text(iptc, ip::IPTCProvinceState), "RJ");
  EXPECT_EQ(text(iptc, ip::IPTCCountryPrimaryLocationName), "Brazil");
  EXPECT_EQ(text(iptc, ip::IPTCSubLocation), "Corcovado");
  EXPECT_EQ(text(iptc, ip::IPTCObjectName), "Test Title");
  EXPECT_EQ(text(iptc, ip::IPTCStarRating), "#4");
}

TEST(ImageProperties, PngWithAlphaAndXmpOnlyLocation) {
  const auto properties = copyImageProperties(fixture("alpha.png"));
  ASSERT_TRUE(properties);
  EXPECT_EQ(text(*properties, ip::PixelWidth), "#32");
  EXPECT_EQ(text(*properties, ip::PixelHeight), "#24");
  EXPECT_EQ(text(*properties, ip::HasAlpha), "#1");
  EXPECT_EQ(text(*properties, ip::Depth), "#8");
  EXPECT_EQ(text(*properties, ip::ProfileName), "Pellora Test RGB");
  // The city is in the IPTC dictionary although, as the test name says, the place comes only from
  // XMP.
  EXPECT_EQ(text(dictionary(*properties, ip::IPTCDictionary), ip::IPTCCity), "Lisbon");
  // No GPS dictionary at all, rather than an empty one.
  EXPECT_EQ(findProperty(*properties, ip::GPSDictionary), nullptr);
}

// Damage after the image data leaves the picture, and with it its size and samples as its header
// gives them, however little else can be read.
TEST(ImageProperties, APngDamagedAfterItsImageDataHasItsSize) {
  namespace png = pellora::testing::png;
  const pellora::testing::TempDir folder;
  // A whole IEND chunk; its first eight bytes are the length and the type, which the second case
  // keeps before a wrong checksum.
  const std::string end = png::chunk("IEND", "");
  // The cases differ only in the tail handed to png::halved, and each must still give the header's
  // 16 by 16 one-bit grey picture.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no-end.png", png::halved("")},
      {"end-with-wrong-crc.png", png::halved(end.substr(0, 8) + "crc!")},
      {"text-cut-short.png", png::halved(png::chunk("tEXt", "Title\0words").substr(0, 12))},
      {"text-with-wrong-crc.png", png::halved(png::chunk("tEXt", "Title").substr(0, 13) + "crc!" + end)},
      {"chunk-longer-than-the-file.png", png::halved(std::string("\x7f\xff\xff\xf0tEXtTitle", 13))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(path, std::ios::binary) << c.bytes;
    const auto properties = copyImageProperties(path);
    ASSERT_TRUE(properties);
    EXPECT_EQ(text(*properties, ip::PixelWidth), "#16");
    EXPECT_EQ(text(*properties, ip::PixelHeight), "#16");
    EXPECT_EQ(text(*properties, ip::Depth), "#1");
    EXPECT_EQ(text(*properties, ip::ColorModel), "Gray");
  }
}

TEST(ImageProperties, HeicThroughItsOwnBlocks) {
  // The same width, height, profile, date, GPS reference and city as the JPEG fixture, here taken
  // from a HEIC file.
  const auto properties = copyImageProperties(fixture("photo.heic"));
  ASSERT_TRUE(properties);
  EXPECT_EQ(text(*properties, ip::PixelWidth), "#64");
  EXPECT_EQ(text(*properties, ip::PixelHeight), "#48");
  EXPECT_EQ(text(*properties, ip::HasAlpha), "#0");
  EXPECT_EQ(text(*properties, ip::Depth), "#8");
  EXPECT_EQ(text(*properties, ip::ProfileName), "Pellora Test RGB");
  EXPECT_EQ(text(dictionary(*properties, ip::ExifDictionary), ip::ExifDateTimeOriginal), "2023:05:17 14:30:12");
  EXPECT_EQ(text(dictionary(*properties, ip::GPSDictionary), ip::GPSLatitudeRef), "S");
  EXPECT_EQ(text(dictionary(*properties, ip::IPTCDictionary), ip::IPTCCity), "Rio de Janeiro");
}

TEST(ImageProperties, NothingForOtherFiles) {
  // A folder named after the process ID, so that runs in parallel do not share a fifo.
  const auto folder = std::filesystem::temp_directory_path() / ("pellora-image-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string fifo = (folder / "pipe.jpg").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(copyImageProperties(fifo));  // would block if opened
  // A directory, a missing path and an MP3 each give no properties, as the fifo does.
  EXPECT_FALSE(copyImageProperties(folder.string()));
  EXPECT_FALSE(copyImageProperties((folder / "missing.jpg").string()));
  EXPECT_FALSE(copyImageProperties(fixture("tag_v23.mp3")));
  std::filesystem::remove_all(folder);
}

TEST(ImageProperties, FileTypesAreLowerCaseExtensions) {
  const auto& types = pellora::platform::imageFileTypes();
  for (const char* expected : {"jpg", "jpeg", "png", "heic", "tif", "tiff", "dng"}) {
    EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end()) << expected;
  }
  for (const auto& type : types) {
    // The lambda lowercases a copy, so an entry passes only if it has no upper-case letters.
    EXPECT_EQ(type, [&] { std::string lower = type; std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower); return lower; }());
  }
}

TEST(ImageProperties, PaddedCameraNamesLoseTheirPadding) {
  // This fixture lies at the top of the fixtures folder, not under "media/", so the path is built
  // here instead of through fixture().
  const auto properties = copyImageProperties(std::string(PELLORA_TEST_FIXTURES) + "/padded_make.jpg");
  ASSERT_TRUE(properties);
  const auto& tiff = dictionary(*properties, ip::TIFFDictionary);
  // The expected names carry no padding.
  EXPECT_EQ(text(tiff, ip::TIFFMake), "RICOH");
  EXPECT_EQ(text(tiff, ip::TIFFModel), "GR");
}
