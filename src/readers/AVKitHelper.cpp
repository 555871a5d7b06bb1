/*
 * Reads one media file through an injected asset source and stores its recognised texts in the
 * metadata store under the avKit source. Each store carries the file's generation and is kept only
 * if that generation is still current. The path's extension, lower-cased, must be in the accepted
 * list before the file is read at all. Common items and ID3 items map to stored keys through the
 * same table, and lyrics go under av_lyrics.
 */
#include "readers/AVKitHelper.h"

#include <algorithm>

#include "platform/core/DateFormatter.h"
#include "platform/core/DebugText.h"
#include "platform/core/Log.h"
#include "platform/core/PathText.h"
#include "readers/AVKitStringValueKeys.h"

namespace pellora {
namespace {

std::vector<std::string> extensions() {
  return {"mov", "qt",  "mp4", "m4v",  "m4a", "3gp",  "3gpp", "sdv", "3g2", "3gp2", "caf",
          "wav", "wave", "bwf", "aif", "aiff", "aifc", "cdda", "amr", "mp3", "au",   "snd",
          "ac3", "eac3", "jpg", "dng", "heic", "avci", "heif", "tiff", "tif"};
}

// A date as the platform's description shows it: "2023-05-17 12:30:12 +0000", in UTC.
std::string dateDescription(platform::Date date) {
  // Built on first use and never destroyed; the pattern's Z writes the offset, which is +0000
  // since the formatter is set to UTC.
  static const auto& formatter =
      *new platform::DateFormatter(platform::DateFormatter::withPattern("yyyy-MM-dd HH:mm:ss Z", "en_US_POSIX", "UTC"));
  return formatter.string(date);
}

}  // namespace

AVKitHelper& AVKitHelper::shared() {
  static auto* helper = new AVKitHelper(MetadataStorage::shared(), &platform::readMediaAsset);  // kept to the end
  return *helper;
}

AVKitHelper::AVKitHelper(MetadataStorage& storage, AssetSource readAsset)
    : supportedFileExtensions(extensions()),
      stringValueKeys(avkit::stringValueKeys()),
      storage_(storage),
      readAsset_(std::move(readAsset)) {}

void AVKitHelper::retrieveAndStoreAllTagsFor(const std::string& path) const {
  // The generation is taken before the read, so the values count only while the path has not been
  // forgotten since this call.
  retrieveAndStoreAllTagsFor(path, storage_.generation(path));
}

void AVKitHelper::retrieveAndStoreAllTagsFor(const std::string& path, std::uint64_t generation) const {
  std::string extension = platform::pathExtension(path);
  // Lower-casing lets "IMG.MOV" match "mov" in the list.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::find(supportedFileExtensions.begin(), supportedFileExtensions.end(), extension) ==
      supportedFileExtensions.end()) {
    return;
  }
  const platform::MediaAsset asset = readAsset_(path);
  for (const auto& item : asset.commonMetadata) storeCommonItem(path, generation, item);
  for (const auto& item : asset.id3Metadata) storeId3Item(path, generation, item);
  if (asset.lyrics) store(path, generation, "av_lyrics", *asset.lyrics);
}

void AVKitHelper::store(const std::string& path, std::uint64_t generation, const std::string& key,
                        const std::string& text) const {
  storage_.storeStringIfCurrent(generation, path, MetadataSource::avKit, key, text);
}

void AVKitHelper::storeCommonItem(const std::string& path, std::uint64_t generation,
                                  const platform::MediaMetadataItem& item) const {
  // An item without a common key, or with a key the table lacks, is skipped. A string value wins
  // over a date, and a date over a number. The other two forms are stored as text behind the
  // prefixes written here.
  if (!item.commonKey) return;
  const auto entry = stringValueKeys.find(*item.commonKey);
  if (entry == stringValueKeys.end()) return;
  if (item.stringValue) {
    store(path, generation, entry->second, *item.stringValue);
  } else if (item.dateValue) {
    store(path, generation, entry->second, "date value!" + dateDescription(*item.dateValue));
  } else if (item.numberValue) {
    store(path, generation, entry->second, "date number!" + item.numberValue->description());
  }
}

void AVKitHelper::storeId3Item(const std::string& path, std::uint64_t generation,
                               const platform::MediaMetadataItem& item) const {
  if (!item.key) return;
  std::string key = *item.key;
  // A version 2.2 identifier padded with a NUL to four characters is looked up by its letters.
  if (!key.empty() && key.back() == '\0') key = key.substr(0, 3);
  const auto entry = stringValueKeys.find(key);
  // A recognised identifier without a string value stores nothing and logs nothing; only an
  // unrecognised identifier that has a string value is logged.
  if (entry != stringValueKeys.end()) {
    if (item.stringValue) store(path, generation, entry->second, *item.stringValue);
  } else if (item.stringValue) {
    platform::debugLog(platform::debugDescription("key not recognized: " + key + ", value " + *item.stringValue));
  }
}

}  // namespace pellora
