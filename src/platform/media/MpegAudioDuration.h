#pragma once
// The length of an MPEG audio file (MP3) as ExifTool reckons it when the file states no frame
// count: the bytes after its ID3v2 tag and before its ID3v1 tag, at the bit rate of the frame
// that follows the ID3v2 tag. For files FFmpeg does not know as MPEG audio, such as a single frame.
#include <optional>
#include <string>

namespace pellora::platform {

// None when no MPEG audio frame of a known bit rate follows the file's start or its ID3v2 tag.
std::optional<double> mpegAudioDuration(const std::string& path);

}  // namespace pellora::platform
