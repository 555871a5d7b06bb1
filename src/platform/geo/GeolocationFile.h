#pragma once
// Reads ExifTool's geolocation database file (Geolocation.dat, versions 1.02 and 1.03): a header
// line with the version and the number of places, a comment line, one binary record per place
// (packed position, country, population, region, subregion, time zone and feature code, then the
// UTF-8 name up to a newline), and then the country, region, subregion, time-zone and feature-code
// tables, one name a line, each ended by a marker line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geo/GeolocationDatabase.h"

namespace pellora::platform {

class GeolocationFile {
 public:
  // The database in the file; nothing, with the reason in `error`, when it cannot be read.
  static std::optional<GeolocationDatabase> read(const std::filesystem::path& path, std::string* error = nullptr);
  static std::optional<GeolocationDatabase> parse(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace pellora::platform
