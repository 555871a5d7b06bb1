#pragma once
// GeoNames marks a section of a populated place (a borough, a quarter) with the feature code
// "PPLX"; the city it belongs to is named by the place's subregion, without a trailing " County",
// " Parish" or " Borough" ("Kings County" is the city "Kings").
#include <array>
#include <string_view>

namespace pellora::platform {

inline constexpr std::string_view sectionOfPopulatedPlace = "PPLX";

constexpr std::string_view cityNameFromSubregion(std::string_view subregion) {
  constexpr std::array<std::string_view, 3> suffixes{" County", " Parish", " Borough"};
  for (const std::string_view suffix : suffixes) {
    if (subregion.ends_with(suffix)) {
      subregion.remove_suffix(suffix.size());
      break;
    }
  }
  return subregion;
}

}  // namespace pellora::platform
