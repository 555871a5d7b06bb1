#pragma once
// What reverse geocoding tells of a position; a field it cannot tell is empty.
#include <string>

namespace pellora::platform {

struct Placemark {
  std::string name;
  std::string subLocality;            // the section of a city, when the place is one
  std::string locality;               // the city
  std::string subAdministrativeArea;  // the county or district
  std::string administrativeArea;     // the province or state
  std::string country;

  friend bool operator==(const Placemark&, const Placemark&) = default;
};

}  // namespace pellora::platform
