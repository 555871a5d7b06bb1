/*
 * Runs readMediaAsset on MP3 files with ID3 tags of each version, an M4A and a movie, and checks
 * three results: the ID3 items keyed by frame identifier as stored, the common items under shared
 * keys such as title, and the lyrics. The helpers render items as "key=text" with "-" for an item
 * without text, and an image or a missing file must give an asset that is empty instead of an
 * error.
 */
#include <gtest/gtest.h>

#include "platform/media/Id3Tag.h"
#include "platform/media/MediaAsset.h"

using pellora::platform::MediaAsset;
using pellora::platform::readId3Tag;
using pellora::platform::readMediaAsset;

namespace {

std::string fixture(const char* name) { return std::string(PELLORA_TEST_FIXTURES) + "/media/" + name; }

std::vector<std::string> common(const MediaAsset& asset) {
  std::vector<std::string> result;
  // Each common item is expected to carry a common key, since the key is dereferenced without a
  // check.
  for (const auto& item : asset.commonMetadata) result.push_back(*item.commonKey + "=" + item.stringValue.value_or("-"));
  return result;
}

std::vector<std::string> id3(const MediaAsset& asset) {
  std::vector<std::string> result;
  for (const auto& item : asset.id3Metadata) result.push_back(*item.key + "=" + item.stringValue.value_or("-"));
  return result;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(MediaAsset, Id3FramesOfEachVersion) {
  const auto v22 = readMediaAsset(fixture("tag_v22.mp3"));
  EXPECT_EQ(id3(v22), (Texts{"TT2=Title v2.2", "TP1=Artist v2.2", "TAL=Album v2.2", "COM=Comment v2.2",
                             "ULT=Lyrics v2.2\nsecond line", "TXX=calm", "TCP=1", "PIC=-"}));
  // The lyrics keep the newline of the ULT frame's text.
  EXPECT_EQ(v22.lyrics, "Lyrics v2.2\nsecond line");

  const auto v23 = readMediaAsset(fixture("tag_v23.mp3"));
  EXPECT_EQ(id3(v23), (Texts{"TIT2=Title v2.3 \xC3\xBC", "TPE1=Artist v2.3", "TYER=2023", "COMM=-",
                             "USLT=Lyrics v2.3", "WOAR=https://example.org/artist", "TCMP=1", "PRIV=-"}));
  EXPECT_EQ(v23.lyrics, "Lyrics v2.3");

  const auto v24 = readMediaAsset(fixture("tag_v24.mp3"));
  EXPECT_EQ(id3(v24), (Texts{"TIT2=T\xC3\xADtulo v2.4", "TPE1=Ana/Bea", "TDRC=2023-05-17", "USLT=Lyrics v2.4"}));
  // readId3Tag gives the parsed tag itself, with its version.
  EXPECT_EQ(readId3Tag(fixture("tag_v24.mp3"))->majorVersion, 4);
}

TEST(MediaAsset, CommonItemsOfContainers) {
  const auto mp3 = readMediaAsset(fixture("tag_v23.mp3"));
  EXPECT_NE(std::find(common(mp3).begin(), common(mp3).end(), "title=Title v2.3 \xC3\xBC"), common(mp3).end());

  const auto m4a = readMediaAsset(fixture("audio.m4a"));
  const auto items = common(m4a);
  for (const char* expected : {"title=M4A Title", "artist=M4A Artist", "albumName=M4A Album"}) {
    EXPECT_NE(std::find(items.begin(), items.end(), expected), items.end()) << expected;
  }
  EXPECT_EQ(m4a.lyrics, "M4A lyrics");
  // An M4A carries its items as common items and lyrics, but no ID3 items.
  EXPECT_TRUE(m4a.id3Metadata.empty());

  const auto movie = readMediaAsset(fixture("movie.mov"));
  const auto movieItems = common(movie);
  EXPECT_NE(std::find(movieItems.begin(), movieItems.end(), "title=Movie Title"), movieItems.end());
  // The creation date comes back in UTC with six decimal places of seconds.
  EXPECT_NE(std::find(movieItems.begin(), movieItems.end(), "creationDate=2023-05-17T12:30:12.000000Z"), movieItems.end());
}

TEST(MediaAsset, NothingFromImagesOrMissingFiles) {
  const auto image = readMediaAsset(fixture("photo.jpg"));
  EXPECT_TRUE(image.commonMetadata.empty());
  EXPECT_TRUE(image.id3Metadata.empty());
  EXPECT_FALSE(image.lyrics);
  // A missing file still returns an asset, only an empty one.
  EXPECT_TRUE(readMediaAsset(fixture("missing.mp3")).id3Metadata.empty());
}
