#pragma once
// An ID3v2 tag (versions 2.2, 2.3 and 2.4) as its frames, in file order, with the frame
// identifiers exactly as stored: three characters in version 2.2 ("TT2"), four later ("TIT2").
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pellora::platform {

struct Id3Frame {
  std::string identifier;
  // The frame's text in UTF-8, for the frames that carry one: text frames (several values joined
  // by "/"), user text (the value), comments and unsynchronised lyrics (the text), URLs.
  std::optional<std::string> text;
};

struct Id3Tag {
  int majorVersion = 0;  // 2, 3 or 4
  std::vector<Id3Frame> frames;
};

// Walks a tag given as bytes beginning with its "ID3" header. Every frame's size is checked
// against the tag: the walk stops at padding, at a malformed frame or at the tag's end. None when
// the bytes hold no tag of a known version.
std::optional<Id3Tag> walkId3Tag(std::span<const uint8_t> bytes);

// The tag at the start of a regular file; none when the file has none.
std::optional<Id3Tag> readId3Tag(const std::string& path);

}  // namespace pellora::platform
