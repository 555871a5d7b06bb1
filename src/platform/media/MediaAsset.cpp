/*
 * Reads an audio or video file's metadata from two sources in turn. The container probe's tags are
 * kept only when their name maps to a common key. The ID3 tag's frames are all kept under their
 * own identifiers. Lyrics come from the first source that has them, so the container's "lyrics"
 * tag wins over an ID3 lyrics frame.
 */
#include "platform/media/MediaAsset.h"

#include <utility>

#include "platform/media/ContainerProbe.h"
#include "platform/media/Id3Tag.h"

namespace pellora::platform {
namespace {

// Container tag names (FFmpeg's, and QuickTime's keys after "com.apple.quicktime.") that have a
// common meaning.
constexpr std::pair<std::string_view, std::string_view> commonKeys[] = {
    {"title", mediaCommonKey::title},
    {"artist", mediaCommonKey::artist},
    {"album", mediaCommonKey::albumName},
    {"author", mediaCommonKey::author},
    {"composer", mediaCommonKey::creator},
    {"copyright", mediaCommonKey::copyrights},
    {"description", mediaCommonKey::description},
    {"date", mediaCommonKey::creationDate},
    {"creation_time", mediaCommonKey::creationDate},
    {"creationdate", mediaCommonKey::creationDate},
    {"encoder", mediaCommonKey::software},
    {"software", mediaCommonKey::software},
    {"make", mediaCommonKey::make},
    {"model", mediaCommonKey::model},
    {"location", mediaCommonKey::location},
    {"location.ISO6709", mediaCommonKey::location},
    {"publisher", mediaCommonKey::publisher},
    {"language", mediaCommonKey::language},
    {"genre", mediaCommonKey::type},
};

// Matches exactly after withoutQuickTimePrefix, so "com.apple.quicktime.make" maps to make. A tag
// with no row gives none.
std::optional<std::string_view> commonKeyOf(std::string_view tag) {
  tag = withoutQuickTimePrefix(tag);
  for (const auto& [name, common] : commonKeys) {
    if (name == tag) return common;
  }
  return std::nullopt;
}

// USLT is the ID3v2.3/2.4 identifier; ULT is the ID3v2.2 one.
bool isLyricsFrame(const std::string& identifier) { return identifier == "USLT" || identifier == "ULT"; }

}  // namespace

MediaAsset readMediaAsset(const std::string& path) {
  MediaAsset asset;
  if (const auto probe = probeContainer(path)) {
    for (const auto& [tag, value] : probe->tags) {
      if (const auto common = commonKeyOf(tag)) {
        // The item keeps the container's tag name as its key beside the common key; only the text
        // value is set.
        asset.commonMetadata.push_back({std::string(*common), tag, value, std::nullopt, std::nullopt});
      }
      if (tag == "lyrics" && !asset.lyrics) asset.lyrics = value;
    }
  }
  if (const auto tag = readId3Tag(path)) {
    for (const auto& frame : tag->frames) {
      asset.id3Metadata.push_back({std::nullopt, frame.identifier, frame.text, std::nullopt, std::nullopt});
      // A lyrics frame without text is skipped, so a later frame can still supply the lyrics.
      if (isLyricsFrame(frame.identifier) && frame.text && !asset.lyrics) asset.lyrics = frame.text;
    }
  }
  return asset;
}

}  // namespace pellora::platform
