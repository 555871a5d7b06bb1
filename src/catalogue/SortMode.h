#pragma once
// The orders in which the file list can be kept: each order ascending (even value) and
// descending (odd value, the ascending value plus one). The values are stored settings.
#include <cstdint>
#include <optional>

namespace pellora {

enum class SortMode : std::int64_t {
  nameAndSequenceAscending = 0,
  nameAndSequenceDescending = 1,
  pathAndSequenceAscending = 2,  // the same key as nameAndSequence
  pathAndSequenceDescending = 3,
  fileCreationDateAscending = 4,  // later dates first, files without a date last
  fileCreationDateDescending = 5,
  fileModificationDateAscending = 6,
  fileModificationDateDescending = 7,
  contentCreationDateAscending = 8,
  contentCreationDateDescending = 9,
  sizeAscending = 10,  // smaller files first
  sizeDescending = 11,
  nameAscending = 12,
  nameDescending = 13,
  absolutePathAscending = 14,
  absolutePathDescending = 15,
  cityAscending = 16,  // present values Z to A, then waiting, then files without a value
  cityDescending = 17,
  countryAscending = 18,
  countryDescending = 19,
  subLocationAscending = 20,
  subLocationDescending = 21,
  provinceAscending = 22,
  provinceDescending = 23,
};

// The mode with this raw value; none outside 0...23.
constexpr std::optional<SortMode> makeSortMode(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 23) return std::nullopt;
  return static_cast<SortMode>(rawValue);
}

constexpr std::int64_t rawValue(SortMode mode) { return static_cast<std::int64_t>(mode); }

constexpr bool isDescending(SortMode mode) { return rawValue(mode) % 2 == 1; }

}  // namespace pellora
