// The image-properties, audio/video and desktop-search readers on real fixture files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../core/TempDir.h"
#include "../location/ExifToolReadBack.h"
#include "../media/WaveChunks.h"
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

  EXPECT_EQ(stored(jpeg, "latitude", MetadataSource::spotlight), "-22.9519");
  EXPECT_EQ(stored(jpeg, "longitude", MetadataSource::spotlight), "-43.2105");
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

// Files made here as a camera or recorder leaves them: the make and model of a movie's user data
// and metadata keys and of a WAV file's exif list, and lengths of whole seconds and of a few
// hundredths, shown as ExifTool reads them (its short lengths have two decimals).
TEST(PlatformReaders, RecordingDevicesAndLengthsAsExifToolReadsThem) {
  using namespace pellora::testing;
  const TempDir folder;
  const auto movie = [&](const std::string& name, std::vector<std::string> metadata) {
    std::vector<std::string> arguments = {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-t", "3"};
    arguments.insert(arguments.end(), metadata.begin(), metadata.end());
    arguments.push_back((folder / name).string());
    EXPECT_EQ(run("ffmpeg", arguments), "") << name;
    return (folder / name).string();
  };
  const std::string userData = movie("user-data.mov", {"-metadata", "make=Canon", "-metadata", "model=EOS R5"});
  const std::string keys = movie("keys.mov", {"-movflags", "use_metadata_tags", "-metadata",
                                              "com.apple.quicktime.make=Apple", "-metadata",
                                              "com.apple.quicktime.model=iPhone 15"});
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
      {wave, "Zoom", "H4n Pro", "0.03", "less than 1 second"},
      {mp3, "<none>", "<none>", "0.03", "less than 1 second"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SpotlightHelper::shared().retrieveAndStoreAllTagsFor(c.path);
    const auto read = tags(c.path);
    EXPECT_EQ(stored(c.path, "make", MetadataSource::spotlight), c.make);
    EXPECT_EQ(stored(c.path, "model", MetadataSource::spotlight), c.model);
    const auto group = [&](const char* tag) {
      for (const auto& [key, value] : read) {
        if (key.ends_with(std::string(":") + tag)) return value;
      }
      return std::string("<none>");
    };
    EXPECT_EQ(group("Make"), c.make);
    EXPECT_EQ(group("Model"), c.model);
    EXPECT_EQ(stored(c.path, "duration", MetadataSource::spotlight), c.duration);
    EXPECT_NEAR(std::stod(c.duration), std::stod(group("Duration")), 0.005);
    EXPECT_EQ(stored(c.path, "human_readable_duration", MetadataSource::spotlight), c.readable);
  }
}
