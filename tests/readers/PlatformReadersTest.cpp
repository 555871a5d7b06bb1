// The image-properties, audio/video and desktop-search readers on real fixture files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "../location/ExifToolReadBack.h"
#include "../media/WaveChunks.h"
#include "catalogue/CoordinateText.h"
#include "readers/AVKitHelper.h"
#include "readers/ImageIOHelper.h"
#include "readers/SpotlightHelper.h"

using pellora::AVKitHelper;
using pellora::ImageIOHelper;
using pellora::MetadataSource;
using pellora::MetadataStorage;
using pellora::SpotlightHelper;
using pellora::WrappedMetaDataValue;

namespace {

std::string fixture(const char* name) { return std::string(PELLORA_TEST_FIXTURES) + "/media/" + name; }

std::string stored(const std::string& path, const char* key, MetadataSource source) {
  return MetadataStorage::shared().getStringValue(path, key, source).value_or("<none>");
}

// A three-second movie made by ffmpeg in the folder, with the further arguments given.
std::string movie(const pellora::testing::TempDir& folder, const std::string& name, const std::vector<std::string>& more) {
  std::vector<std::string> arguments = {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "3"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  arguments.push_back((folder / name).string());
  EXPECT_EQ(pellora::testing::run("ffmpeg", arguments), "") << name;
  return (folder / name).string();
}

// The value ExifTool reads for the tag (its preferred copy), as a number where it has one, or else
// as ExifTool shows it.
std::string exifToolReads(const std::string& path, const std::string& tag, bool numeric = true) {
  using namespace pellora::testing;
  std::string text = run(exiftool(), numeric ? std::vector<std::string>{"-s3", "-n", "-" + tag, path}
                                             : std::vector<std::string>{"-s3", "-" + tag, path});
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.empty() ? "<none>" : text;
}

// Rewrites the file's first atom of one type as another of the same size with the body given.
void replaceAtom(const std::string& path, const std::string& type, const std::string& newType, const std::string& body) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const auto at = bytes.find(type);
  ASSERT_NE(at, std::string::npos) << type;
  const auto size = static_cast<unsigned char>(bytes[at - 1]) - 8u;
  ASSERT_EQ(size, body.size()) << type;
  file.seekp(static_cast<std::streamoff>(at));
  file << newType << body;
}

}  // namespace

TEST(PlatformReaders, ImagePropertiesOfJpegPngAndHeic) {
  auto& reader = ImageIOHelper::shared();
  const std::string jpeg = fixture("photo.jpg"), png = fixture("alpha.png"), heic = fixture("photo.heic");
  for (const auto& path : {jpeg, png, heic}) reader.retrieveAndStoreAllTagsFor(path);

  EXPECT_EQ(stored(jpeg, "image_pixel_width", MetadataSource::imageIO), "64");
  EXPECT_EQ(stored(jpeg, "image_has_alpha", MetadataSource::imageIO), "0");
  EXPECT_EQ(stored(jpeg, "image_profile_name", MetadataSource::imageIO), "Pellora Test RGB");
  EXPECT_EQ(stored(jpeg, "gps_latitude_ref", MetadataSource::imageIO), "S");
  EXPECT_EQ(stored(jpeg, "gps_longitude", MetadataSource::imageIO), "43.2105");
  EXPECT_EQ(stored(jpeg, "gps_version", MetadataSource::imageIO), "<none>");  // a list of numbers
  EXPECT_EQ(stored(jpeg, "iptc_keywords", MetadataSource::imageIO), "alpha, beta");
  EXPECT_EQ(stored(jpeg, "iptc_creator", MetadataSource::imageIO), "Ada Lovelace");
  EXPECT_EQ(stored(jpeg, "iptc_primary_location_name", MetadataSource::imageIO), "Brazil");
  EXPECT_EQ(stored(jpeg, "tiff_make", MetadataSource::imageIO), "Pellora");
  EXPECT_EQ(stored(jpeg, "exif_f_number", MetadataSource::imageIO), "2.8");
  EXPECT_EQ(stored(jpeg, "exif_lens_model", MetadataSource::imageIO), "Test Lens 35mm");
  EXPECT_TRUE(MetadataStorage::shared()
                  .getWrappedValue(jpeg, "exif_date_time_original", MetadataSource::imageIO)
                  .is<WrappedMetaDataValue::DateValue>());

  EXPECT_EQ(stored(png, "image_has_alpha", MetadataSource::imageIO), "1");
  EXPECT_EQ(stored(png, "iptc_city", MetadataSource::imageIO), "Lisbon");
  EXPECT_EQ(stored(png, "gps_latitude", MetadataSource::imageIO), "<none>");

  EXPECT_EQ(stored(heic, "image_pixel_height", MetadataSource::imageIO), "48");
  EXPECT_EQ(stored(heic, "gps_latitude_ref", MetadataSource::imageIO), "S");
  EXPECT_EQ(stored(heic, "iptc_city", MetadataSource::imageIO), "Rio de Janeiro");
}

TEST(PlatformReaders, AudioAndVideoItems) {
  auto& reader = AVKitHelper::shared();
  const std::string v22 = fixture("tag_v22.mp3"), v23 = fixture("tag_v23.mp3"), m4a = fixture("audio.m4a"),
                    movie = fixture("movie.mov");
  // Unknown frames are developer traces: nothing is written in normal use.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (const auto& path : {v22, v23, m4a, movie}) reader.retrieveAndStoreAllTagsFor(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  EXPECT_EQ(stored(v22, "id3_title_description", MetadataSource::avKit), "Title v2.2");
  EXPECT_EQ(stored(v23, "id3_title_description", MetadataSource::avKit), "Title v2.3 \xC3\xBC");
  EXPECT_EQ(stored(v22, "id3_unsynchronized_lyric", MetadataSource::avKit), "Lyrics v2.2\nsecond line");
  EXPECT_EQ(stored(v22, "av_lyrics", MetadataSource::avKit), "Lyrics v2.2\nsecond line");
  EXPECT_EQ(stored(v23, "id3_comments", MetadataSource::avKit), "<none>");
  EXPECT_EQ(stored(v23, "id3_official_artist_webpage", MetadataSource::avKit), "https://example.org/artist");
  EXPECT_EQ(stored(v23, "av_title", MetadataSource::avKit), "Title v2.3 \xC3\xBC");
  EXPECT_EQ(stored(m4a, "av_title", MetadataSource::avKit), "M4A Title");
  EXPECT_EQ(stored(m4a, "av_album", MetadataSource::avKit), "M4A Album");
  EXPECT_EQ(stored(m4a, "av_lyrics", MetadataSource::avKit), "M4A lyrics");
  EXPECT_EQ(stored(movie, "av_creation_date", MetadataSource::avKit), "2023-05-17T12:30:12.000000Z");
}

TEST(PlatformReaders, DesktopSearchAttributes) {
  auto& reader = SpotlightHelper::shared();
  const std::string jpeg = fixture("photo.jpg"), movie = fixture("movie.mov");
  reader.retrieveAndStoreAllTagsFor(jpeg);
  reader.retrieveAndStoreAllTagsFor(movie);

  EXPECT_EQ(stored(jpeg, "latitude", MetadataSource::spotlight), "-22.951900");
  EXPECT_EQ(stored(jpeg, "longitude", MetadataSource::spotlight), "-43.210500");
  EXPECT_EQ(stored(jpeg, "city", MetadataSource::spotlight), "Rio de Janeiro");
  EXPECT_EQ(stored(jpeg, "keywords", MetadataSource::spotlight), "alpha, beta");
  EXPECT_EQ(stored(jpeg, "pixelcount", MetadataSource::spotlight), "3072");
  EXPECT_EQ(stored(jpeg, "contenttype", MetadataSource::spotlight), "public.jpeg");
  EXPECT_EQ(MetadataStorage::shared().getWrappedValue(jpeg, "contentcreationdate", MetadataSource::spotlight),
            WrappedMetaDataValue(WrappedMetaDataValue::DateValue{pellora::platform::Date::fromUnixSeconds(1684326612.25)}));
  EXPECT_EQ(reader.getContentCreateDate(jpeg), pellora::platform::Date::fromUnixSeconds(1684326612.25));

  EXPECT_EQ(stored(movie, "duration", MetadataSource::spotlight), "1");
  EXPECT_EQ(stored(movie, "human_readable_duration", MetadataSource::spotlight), "1 second");
  EXPECT_EQ(stored(movie, "codecs", MetadataSource::spotlight), "H.264, AAC");
  EXPECT_EQ(stored(movie, "mediatypes", MetadataSource::spotlight), "Video, Sound");
  EXPECT_EQ(MetadataStorage::shared().getWrappedValue(movie, "contentcreationdate", MetadataSource::spotlight),
            WrappedMetaDataValue(WrappedMetaDataValue::DateValue{pellora::platform::Date::fromUnixSeconds(1684326612)}));
}

// Files made here as a camera or recorder leaves them: the make and model of a movie's user data,
// its camera's own atoms and its metadata keys and of a WAV file's exif list, and lengths of whole
// seconds and of a few hundredths, shown as ExifTool reads them (its short lengths have two decimals).
TEST(PlatformReaders, RecordingDevicesAndLengthsAsExifToolReadsThem) {
  using namespace pellora::testing;
  const TempDir folder;
  const std::string userData = movie(folder, "user-data.mov", {"-metadata", "make=Canon", "-metadata", "model=EOS R5"});
  const std::string keys = movie(folder, "keys.mov", {"-movflags", "use_metadata_tags", "-metadata",
                                                      "com.apple.quicktime.make=Apple", "-metadata",
                                                      "com.apple.quicktime.model=iPhone 15"});
  // Both copies: ExifTool reads the metadata keys'.
  const std::string both = movie(folder, "both.mov", {"-metadata", "make=Canon", "-metadata", "model=EOS R5"});
  EXPECT_EQ(run(exiftool(), {"-q", "-overwrite_original", "-Keys:Make=Apple", "-Keys:Model=iPhone 15", both}), "");
  // Maker atoms as a Canon compact writes them: four NULs and two bytes before each name.
  const std::string makers = movie(folder, "makers.mov", {"-metadata", "make=Canon___", "-metadata", "model=PowerShot___"});
  replaceAtom(makers, "\xa9mak", "manu", std::string("\0\0\0\0\x15\xc7" "Canon\0", 12));
  replaceAtom(makers, "\xa9mod", "modl", std::string("\0\0\0\0\x15\xc7" "PowerShot\0", 16));
  // A camera's own atoms, which begin with its make: Pentax's "TAGS" and "PENT", and Samsung's
  // "TAGS" beside a "manu" atom, which it takes the place of.
  const std::string padding(44, '_');
  const std::string pentax =
      movie(folder, "pentax.mov", {"-metadata", "make=" + padding, "-metadata", "model=Optio WP"});
  replaceAtom(pentax, "\xa9mak", "TAGS", std::string("PENTAX DIGITAL CAMERA\0", 22) + std::string(26, '\0'));
  const std::string pent = movie(folder, "pent.mov", {"-metadata", "make=" + padding});
  replaceAtom(pent, "\xa9mak", "PENT", "PENTAX Corporation    " + std::string(26, '\0'));
  const std::string samsung =
      movie(folder, "samsung.mov", {"-metadata", "make=Canon___", "-metadata", "model=" + padding});
  replaceAtom(samsung, "\xa9mak", "manu", std::string("\0\0\0\0\x15\xc7" "Canon\0", 12));
  replaceAtom(samsung, "\xa9mod", "TAGS", std::string("SAMSUNG DIGITAL CAMERA\0", 23) + std::string(25, '\0'));
  const std::string wave = (folder / "recorder.wav").string();
  {
    using namespace pellora::testing::wave;
    const std::string device = chunk("LIST", "exif" + chunk("ever", "0220") + chunk("ecor", std::string("Zoom\0", 5)) +
                                                 chunk("emdl", std::string("H4n Pro\0", 8)));
    std::ofstream(wave, std::ios::binary) << pellora::testing::wave::wave(device + chunk("data", std::string(224, '\x80')));
  }
  // One MPEG-1 layer III frame of 128 kbit/s at 44.1 kHz, 417 bytes, after an ID3v2 tag: too short
  // for FFmpeg to know it as MPEG audio.
  const std::string mp3 = (folder / "one-frame.mp3").string();
  std::ofstream(mp3, std::ios::binary) << std::string("ID3\3\0\0\0\0\0\0", 10) << std::string("\xff\xfb\x90\0", 4)
                                       << std::string(413, '\0');

  const struct {
    const std::string& path;
    const char* make;
    const char* model;
    const char* duration;
    const char* readable;
  } cases[] = {
      {userData, "Canon", "EOS R5", "3", "3 seconds"},
      {keys, "Apple", "iPhone 15", "3", "3 seconds"},
      {both, "Apple", "iPhone 15", "3", "3 seconds"},
      {makers, "Canon", "PowerShot", "3", "3 seconds"},
      {pentax, "PENTAX DIGITAL CAMERA", "Optio WP", "3", "3 seconds"},
      {pent, "PENTAX Corporation", "<none>", "3", "3 seconds"},
      {samsung, "Samsung digital camera", "<none>", "3", "3 seconds"},
      {wave, "Zoom", "H4n Pro", "0.03", "less than 1 second"},
      {mp3, "<none>", "<none>", "0.03", "less than 1 second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SpotlightHelper::shared().retrieveAndStoreAllTagsFor(c.path);
    EXPECT_EQ(stored(c.path, "make", MetadataSource::spotlight), c.make);
    EXPECT_EQ(stored(c.path, "model", MetadataSource::spotlight), c.model);
    EXPECT_EQ(exifToolReads(c.path, "Make", false), c.make);
    EXPECT_EQ(exifToolReads(c.path, "Model", false), c.model);
    EXPECT_EQ(stored(c.path, "duration", MetadataSource::spotlight), c.duration);
    EXPECT_NEAR(std::stod(c.duration), std::stod(exifToolReads(c.path, "Duration")), 0.005);
    EXPECT_EQ(stored(c.path, "human_readable_duration", MetadataSource::spotlight), c.readable);
  }
}

// The position of a movie, from whichever copy it holds (its user data's, its metadata keys' or its
// 3GPP location), and of a photo, as ExifTool reads it and in the form the editors show.
TEST(PlatformReaders, PositionsAsExifToolReadsThem) {
  using namespace pellora::testing;
  const TempDir folder;
  const std::string photo = (folder / "photo.jpg").string();
  std::filesystem::copy_file(fixture("photo.jpg"), photo);
  EXPECT_EQ(run(exiftool(), {"-q", "-overwrite_original", "-GPSLatitude=35.6762", "-GPSLatitudeRef=N",
                             "-GPSLongitude=139.6503", "-GPSLongitudeRef=E", photo}),
            "");
  // A movie holding both a ©xyz and a 3GPP location (in the place of its ©mak), in different places.
  const std::string both = movie(folder, "both.mov", {"-metadata", "location=-33.8688+151.2093/", "-metadata",
                                                      "make=Eighteen letters!!"});
  const auto fixed16 = [](double degrees) {
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(std::lround(degrees * 65536)));
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                       static_cast<char>(value)};
  };
  replaceAtom(both, "\xa9mak", "loci",
              std::string("\0\0\0\0\x15\xc7\0\0", 8) + fixed16(2.3522) + fixed16(48.8566) + fixed16(35) +
                  std::string(2, '\0'));
  const struct {
    std::string path;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {photo, "+35.676200", "+139.650300"},
      {movie(folder, "user-data.mov", {"-metadata", "location=-33.8688+151.2093/"}), "-33.868800", "+151.209300"},
      {movie(folder, "keys.mov", {"-movflags", "use_metadata_tags", "-metadata",
                                  "com.apple.quicktime.location.ISO6709=-41.2865+174.7762+12.5/"}),
       "-41.286500", "+174.776200"},
      // 3GPP keeps a 65536th of a degree, which ExifTool reads to five decimals.
      {movie(folder, "3gpp.mp4", {"-metadata", "location=+51.5074-000.1278/"}), "+51.507390", "-0.127790"},
      // ExifTool takes the 3GPP location over the ©xyz, in whichever order they come.
      {both, "+48.856600", "+2.352200"},
      {movie(folder, "none.mov", {}), "<none>", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SpotlightHelper::shared().retrieveAndStoreAllTagsFor(c.path);
    EXPECT_EQ(stored(c.path, "latitude", MetadataSource::spotlight), c.latitude);
    EXPECT_EQ(stored(c.path, "longitude", MetadataSource::spotlight), c.longitude);
    const auto shown = [&](const char* tag) {
      const std::string read = exifToolReads(c.path, tag);
      return read == "<none>" ? read : pellora::normalizedCoordinateText(std::stod(read));
    };
    EXPECT_EQ(shown("GPSLatitude"), c.latitude);
    EXPECT_EQ(shown("GPSLongitude"), c.longitude);
  }
}

// A movie whose ISO 6709 text runs to tens of thousands of digits, in its metadata keys or in its
// user data's ©xyz: it is read with its other values, its position as ExifTool reads it.
TEST(PlatformReaders, AMovieWithALongPositionTextIsReadWithItsOtherValues) {
  using namespace pellora::testing;
  const TempDir folder;
  const struct {
    std::string path;
    const char* latitude;
    const char* longitude;
  } cases[] = {
      {movie(folder, "keys.mov", {"-movflags", "use_metadata_tags", "-metadata", "title=Long keys", "-metadata",
                                  "com.apple.quicktime.location.ISO6709=+12." + std::string(60000, '9') + "+034.5/"}),
       "+13.000000", "+34.500000"},
      {movie(folder, "user-data.mov", {"-metadata", "title=Long user data", "-metadata",
                                       "location=+12." + std::string(30000, '1')}),
       "<none>", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SpotlightHelper::shared().retrieveAndStoreAllTagsFor(c.path);
    EXPECT_EQ(stored(c.path, "latitude", MetadataSource::spotlight), c.latitude);
    EXPECT_EQ(stored(c.path, "longitude", MetadataSource::spotlight), c.longitude);
    EXPECT_EQ(stored(c.path, "duration", MetadataSource::spotlight), "3");
    EXPECT_EQ(stored(c.path, "codecs", MetadataSource::spotlight), "H.264");
    EXPECT_EQ(stored(c.path, "title", MetadataSource::spotlight), exifToolReads(c.path, "Title"));
  }
  EXPECT_EQ(exifToolReads(cases[0].path, "GPSLatitude"), "13");
  EXPECT_EQ(exifToolReads(cases[0].path, "GPSLongitude"), "34.5");
}
