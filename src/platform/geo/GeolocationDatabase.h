#pragma once
// The places of the geolocation database (GeoNames places of 2,000 people or more) with their
// country, region, subregion, feature code and population, held compactly in memory. Read from
// ExifTool's Geolocation.dat by GeolocationFile; indexed for nearest-place queries by PlaceGrid.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geo/LocationCoordinate2D.h"

namespace pellora::platform {

class GeolocationDatabase {
 public:
  // One place as stored: indices into the name tables.
  struct Entry {
    LocationCoordinate2D coordinate;
    double population = 0;
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    std::uint16_t region = 0;
    std::uint16_t subregion = 0;
    std::uint8_t country = 0;
    std::uint8_t featureCode = 0;
  };

  // One place with its names.
  struct Place {
    std::string_view name;
    std::string_view region;
    std::string_view subregion;
    std::string_view countryCode;
    std::string_view country;
    std::string_view featureCode;  // "PPL", "PPLX", ...; "Other" when unknown
    double population = 0;
    LocationCoordinate2D coordinate;
  };

  GeolocationDatabase() = default;
  // `countries` are "CC" followed by the country's name.
  GeolocationDatabase(std::vector<Entry> entries, std::string names, std::vector<std::string> countries,
                      std::vector<std::string> regions, std::vector<std::string> subregions,
                      std::vector<std::string> featureCodes);

  std::size_t placeCount() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  Place place(std::size_t index) const;

 private:
  static std::string_view at(const std::vector<std::string>& table, std::size_t index);

  std::vector<Entry> entries_;
  std::string names_;
  std::vector<std::string> countries_;
  std::vector<std::string> regions_;
  std::vector<std::string> subregions_;
  std::vector<std::string> featureCodes_;
};

}  // namespace pellora::platform
