/*
 * Tests AVKitHelper against a fake asset. The helper's opener counts each call and returns
 * FakeAssets::asset, so a test fills in that asset's common items, ID3 items or lyrics and then
 * calls read(). read() runs the helper on "/m/a.mp3" and returns what it traced. The tests then
 * read the stored strings back from MetadataStorage under the avKit source. The last test checks
 * the sizes of the helper's key and extension tables.
 */
#include <gtest/gtest.h>

#include <set>

#include "../core/DebugTraces.h"
#include "platform/media/MediaMetadataItem.h"
#include "readers/AVKitHelper.h"

namespace common = pellora::platform::mediaCommonKey;
using pellora::AVKitHelper;
using pellora::MetadataSource;
using pellora::MetadataStorage;
using pellora::platform::Date;
using pellora::platform::MediaAsset;
using pellora::platform::MediaMetadataItem;
using pellora::platform::PropertyNumber;

namespace {

struct FakeAssets {
  MetadataStorage storage;
  MediaAsset asset;
  int opened = 0;
  // Declared after storage and asset because members are built in declaration order and the helper
  // is given both. The lambda captures this, so it sees asset as each test last set it.
  AVKitHelper helper{storage, [this](const std::string&) {
                       ++opened;
                       return asset;
                     }};

  std::string stored(const char* key) {
    return storage.getStringValue("/m/a.mp3", key, MetadataSource::avKit).value_or("<none>");
  }
  // Reads the fake asset and answers what the reader traced (developer traces on); it writes
  // nothing on standard output.
  std::string read() {
    // Traces are on only inside this scope. Stdout must stay empty, and the traces captured from
    // stderr go through loggedMessages.
    const DebugTracesOn traces;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    helper.retrieveAndStoreAllTagsFor("/m/a.mp3");
    const std::string traced = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    return loggedMessages(traced);
  }
};

// Only the common key and the text are set. The ID3 key and the date and number fields are left
// empty.
MediaMetadataItem commonItem(std::string_view key, std::optional<std::string> text) {
  return {std::string(key), std::nullopt, std::move(text), std::nullopt, std::nullopt};
}

// The mirror of commonItem: only the ID3 key and the text are set.
MediaMetadataItem id3Item(std::string key, std::optional<std::string> text) {
  return {std::nullopt, std::move(key), std::move(text), std::nullopt, std::nullopt};
}

}  // namespace

TEST(AVKitHelper, ExtensionFilter) {
  FakeAssets assets;
  for (const char* path : {"/m/a.MP3", "/m/b.mov", "/m/c.m4a", "/m/d.jpg", "/m/e.dng", "/m/f.heic", "/m/g.avci",
                           "/m/h.heif", "/m/i.tiff", "/m/j.tif"}) {
    assets.helper.retrieveAndStoreAllTagsFor(path);
  }
  // All ten extensions open the asset, and the upper-case ".MP3" is accepted along with the rest.
  EXPECT_EQ(assets.opened, 10);
  for (const char* path : {"/m/a.flac", "/m/b.ogg", "/m/c.jpeg", "/m/d.png", "/m/noextension"}) {
    assets.helper.retrieveAndStoreAllTagsFor(path);
  }
  // None of these five paths opens the asset, including a path with no extension.
  EXPECT_EQ(assets.opened, 10);
}

TEST(AVKitHelper, CommonItemsByValueKind) {
  FakeAssets assets;
  assets.asset.commonMetadata = {
      commonItem(common::title, "A title"),
      commonItem(common::artwork, std::nullopt),
      {std::string(common::creationDate), "creation_time", std::nullopt, Date::fromUnixSeconds(1684326612), std::nullopt},
      {std::string(common::software), "encoder", std::nullopt, std::nullopt, PropertyNumber(int64_t{42})},
      {std::string(common::make), "make", std::nullopt, std::nullopt, std::nullopt},
  };
  // Items with no value at all, or with a key the helper maps, trace nothing.
  EXPECT_EQ(assets.read(), "");
  EXPECT_EQ(assets.stored("av_title"), "A title");
  // The date is stored as text behind a "date value!" prefix, and the number behind "date
  // number!".
  EXPECT_EQ(assets.stored("av_creation_date"), "date value!2023-05-17 12:30:12 +0000");
  EXPECT_EQ(assets.stored("av_software"), "date number!42");
  EXPECT_EQ(assets.stored("av_make"), "<none>");
  // Artwork with no text and make with no value store nothing, which leaves three keys.
  EXPECT_EQ(assets.storage.getKeysForAllAvailableStringValues("/m/a.mp3", MetadataSource::avKit).size(), 3u);
}

TEST(AVKitHelper, Id3FramesOfEveryVersionAndUnknownOnes) {
  FakeAssets assets;
  // "TT2" with a trailing NUL (four bytes) still maps to the title. Three-letter v2.2 keys are
  // mapped as well.
  assets.asset.id3Metadata = {id3Item(std::string("TT2\0", 4), "padded v2.2"), id3Item("TAL", "album v2.2"),
                              id3Item("COMM", std::nullopt), id3Item("TCMP", "abc"), id3Item("APIC", std::nullopt),
                              id3Item("XYZ1", "say \"hi\"\n")};
  // Only TCMP and XYZ1 are unknown. Each value is traced in quotes, with its quote marks and
  // newline escaped.
  EXPECT_EQ(assets.read(),
            "\"key not recognized: TCMP, value abc\"\n"
            "\"key not recognized: XYZ1, value say \\\"hi\\\"\\n\"\n");
  EXPECT_EQ(assets.stored("id3_title_description"), "padded v2.2");
  EXPECT_EQ(assets.stored("id3_album_title"), "album v2.2");
  EXPECT_EQ(assets.stored("id3_comments"), "<none>");

  // A second read over new items overwrites the title stored from the v2.2 key with the one from
  // the four-letter key.
  assets.asset.id3Metadata = {id3Item("TIT2", "four letters")};
  assets.read();
  EXPECT_EQ(assets.stored("id3_title_description"), "four letters");
}

TEST(AVKitHelper, LyricsAlone) {
  FakeAssets assets;
  assets.asset.lyrics = "la la";
  assets.read();
  EXPECT_EQ(assets.stored("av_lyrics"), "la la");
}

TEST(AVKitHelper, TableAsListed) {
  FakeAssets assets;
  // 162 source keys map onto 105 distinct stored keys, so several source keys share one stored
  // key.
  EXPECT_EQ(assets.helper.stringValueKeys.size(), 162u);
  std::set<std::string> storedKeys;
  for (const auto& [key, stored] : assets.helper.stringValueKeys) storedKeys.insert(stored);
  EXPECT_EQ(storedKeys.size(), 105u);
  EXPECT_EQ(assets.helper.supportedFileExtensions.size(), 31u);
}
