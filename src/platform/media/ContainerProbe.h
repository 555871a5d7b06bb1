#pragma once
// What an audio or video container says about itself, read through FFmpeg: its metadata tags,
// duration, bit rates and streams, from the headers and a bounded look at the first packets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellora::platform {

struct ContainerStream {
  enum class Kind { video, audio, subtitle, other };
  Kind kind = Kind::other;
  std::string codec;  // FFmpeg's short codec name, e.g. "h264", "aac"
  std::optional<int64_t> bitRate;
  int width = 0;
  int height = 0;
  int bitsPerSample = 0;
  bool attachedPicture = false;  // cover art stored as a stream
};

struct ContainerProbe {
  std::vector<std::pair<std::string, std::string>> tags;  // in the container's order
  std::optional<double> durationSeconds;
  std::optional<int64_t> bitRate;
  std::vector<ContainerStream> streams;
};

// A tag's name without the prefix of QuickTime's metadata keys: "com.apple.quicktime.make" and
// the user data's "make" (©mak) both name the make.
std::string_view withoutQuickTimePrefix(std::string_view tag);

// None when the path is not a regular file or not a container of a known audio/video format.
// Only local files are opened, by a fixed list of demuxers, within a time limit.
std::optional<ContainerProbe> probeContainer(const std::string& path);

}  // namespace pellora::platform
