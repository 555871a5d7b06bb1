#pragma once
// A dropped map pin: its name, position and four location fields. Two pins are equal when name
// and position are; the location fields take no part. Pins live only in memory.
#include <string>

namespace pellora {

struct Pin {
  std::string name;
  double latitude = 0;   // decimal degrees, north positive
  double longitude = 0;  // decimal degrees, east positive
  std::string sublocation;
  std::string city;
  std::string region;
  std::string country;

  friend bool operator==(const Pin& a, const Pin& b) {
    return a.name == b.name && a.latitude == b.latitude && a.longitude == b.longitude;
  }
};

}  // namespace pellora
