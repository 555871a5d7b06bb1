#pragma once
// GeoNames marks a section of a populated place (a borough, a quarter) with the feature code
// "PPLX"; the city it belongs to is named by the place's subregion, without a trailing " County",
// " Parish" or " Borough" ("Kings County" is the city "Kings"). Both the files' proposed places
// and the reverse geocoder name a place's city and sub-location by this one rule.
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

// The city and the sub-location a place gives: a section of a populated place whose subregion
// names a city is the sub-location of that city ("Park Slope" in "Kings"); any other place is the
// city itself, with no sub-location.
struct PlaceLocality {
  std::string_view subLocality;
  std::string_view locality;
};

constexpr PlaceLocality localityOfPlace(std::string_view name, std::string_view subregion,
                                        std::string_view featureCode) {
  const std::string_view city = cityNameFromSubregion(subregion);
  if (featureCode == sectionOfPopulatedPlace && !city.empty()) return {name, city};
  return {{}, name};
}

}  // namespace pellora::platform
