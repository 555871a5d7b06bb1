#pragma once
// The metadata of an audio or video file: the container's items that have a common key, the
// frames of its ID3 tag (identifiers as stored), and its lyrics (MP4 lyrics or ID3 USLT).
#include <optional>
#include <string>
#include <vector>

#include "platform/media/MediaMetadataItem.h"

namespace pellora::platform {

struct MediaAsset {
  std::vector<MediaMetadataItem> commonMetadata;
  std::vector<MediaMetadataItem> id3Metadata;
  std::optional<std::string> lyrics;
};

// Reads the file's metadata only; a file that is not a readable container or has no ID3 tag just
// gives fewer items. Regular files only.
MediaAsset readMediaAsset(const std::string& path);

}  // namespace pellora::platform
