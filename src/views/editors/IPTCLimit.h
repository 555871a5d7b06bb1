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

// The shown value may be a start cut at the limit: a value cut there ends at most 3 bytes short of
// it (inside a 4-byte character).
bool mayBeCut(const Field& field, std::string_view shown);

// The value a file holds whole, from its field's value as shown and its XMP copy: the XMP copy as
// a location field holds it, when the shown value is that copy cut at the limit (both on one line,
// white space at their ends aside); else the shown value.
std::string heldWhole(const Field& field, const std::string& shown, const std::optional<std::string>& xmpCopy);

}  // namespace pellora::iptcLimit
