#pragma once
// IPTC keeps a location field up to a byte limit (32 bytes, 64 for the country); a longer value is
// written cut there, on a character's boundary, and whole into the field's XMP copy.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pellora::iptcLimit {

struct Field {
  std::string_view xmpCopyKey;  // the key of the field's XMP copy in the metadata store
  std::size_t byteLimit;
};

// The field stored under `key` ("City", "Province-State", "Sub-location", "Country"); none for another.
std::optional<Field> fieldOf(std::string_view key);

// The longest start of the UTF-8 text that fits in `limit` bytes and ends on a character's boundary.
std::string cutToLimit(std::string_view text, std::size_t limit);

}  // namespace pellora::iptcLimit
