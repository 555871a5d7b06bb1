#pragma once
// Reads the metadata of one audio or video file and stores every text it recognises under the
// avKit source: the container's common items, the ID3 frames, and the lyrics.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/MetadataStorage.h"
#include "platform/media/MediaAsset.h"

namespace pellora {

class AVKitHelper {
 public:
  using AssetSource = std::function<platform::MediaAsset(const std::string& path)>;

  static AVKitHelper& shared();

  // A reader over another store and asset source (tests use fakes).
  AVKitHelper(MetadataStorage& storage, AssetSource readAsset);

  // Reads the file and stores what it recognises; nothing for an extension it does not accept.
  // With a generation, stores only while the file is still at it (see MetadataStorage::generation).
  void retrieveAndStoreAllTagsFor(const std::string& path) const;
  void retrieveAndStoreAllTagsFor(const std::string& path, std::uint64_t generation) const;

  const std::vector<std::string> supportedFileExtensions;
  // Common keys and ID3 frame identifiers to stored keys.
  const std::unordered_map<std::string, std::string> stringValueKeys;

 private:
  void storeCommonItem(const std::string& path, std::uint64_t generation, const platform::MediaMetadataItem& item) const;
  void storeId3Item(const std::string& path, std::uint64_t generation, const platform::MediaMetadataItem& item) const;
  void store(const std::string& path, std::uint64_t generation, const std::string& key, const std::string& text) const;

  MetadataStorage& storage_;
  AssetSource readAsset_;
};

}  // namespace pellora
