#pragma once
// The atoms of a QuickTime or MP4 movie's user data (moov/udta) that tell where and with what it
// was recorded, read as ExifTool reads them: FFmpeg leaves some of them out (the maker atoms) and
// reads a 3GPP location to fewer decimals than ExifTool.
#include <optional>
#include <string>
#include <string_view>

namespace pellora::platform {

struct GeoPosition {
  double latitude = 0;
  double longitude = 0;
};

struct QuickTimeUserData {
  std::optional<GeoPosition> coordinates;  // "©xyz", an ISO 6709 text
  std::optional<GeoPosition> location;     // "loci", 3GPP's location, to five decimals
  std::string make;                        // the camera's own atoms', else "manu"
  std::string model;                       // "modl"
};

// None when the file is not a regular file or holds no movie box.
std::optional<QuickTimeUserData> readQuickTimeUserData(const std::string& path);

// The position an ISO 6709 text starts with, in decimal degrees ("+35.6762+139.6503/"), as
// ExifTool converts it; none for any other text.
std::optional<GeoPosition> positionFromISO6709(std::string_view text);

}  // namespace pellora::platform
