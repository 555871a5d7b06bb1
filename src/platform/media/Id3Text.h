#pragma once
// Text in ID3 frames: the four encodings of ID3v2 to UTF-8.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pellora::platform::id3 {

// The strings of a text field in the given encoding (0 ISO-8859-1, 1 UTF-16 with byte-order mark,
// 2 UTF-16BE, 3 UTF-8), split at their terminators; malformed sequences become U+FFFD.
std::vector<std::string> decodeStrings(uint8_t encoding, std::span<const uint8_t> bytes);

// The length of the first string, terminator included (the whole field when it has none).
size_t firstStringLength(uint8_t encoding, std::span<const uint8_t> bytes);

}  // namespace pellora::platform::id3
