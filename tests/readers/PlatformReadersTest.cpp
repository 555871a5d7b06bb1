// The image-properties, audio/video and desktop-search readers on real fixture files.
#include <gtest/gtest.h>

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
  EXPECT_EQ(stored(movie, "human_readable_duration", MetadataSource::spotlight), "<none>");
  EXPECT_EQ(stored(movie, "codecs", MetadataSource::spotlight), "H.264, AAC");
  EXPECT_EQ(stored(movie, "mediatypes", MetadataSource::spotlight), "Video, Sound");
  EXPECT_EQ(MetadataStorage::shared().getWrappedValue(movie, "contentcreationdate", MetadataSource::spotlight),
            WrappedMetaDataValue(WrappedMetaDataValue::DateValue{pellora::platform::Date::fromUnixSeconds(1684326612)}));
}
