#pragma once
// The fixed tables of the extraction entry: the tags the extract script is asked for, and the file
// types worth sending to it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::ExifToolTagLists {

// The tags reported as ExifTool prints them (40), in order.
std::vector<std::string> initialWhiteList();
// The tags reported as numbers ("GPSLatitude#", "GPSLongitude#", "GPSAltitude#").
std::vector<std::string> initialRawWhiteList();
// The reverse-geocoding tags that the application adds to the white list at launch, in order.
std::vector<std::string> additionalWhiteList();

// The file extensions, in upper case, of the 289 file types sent to the script.
extern const std::array<std::string_view, 289> supportedFileFormats;

}  // namespace pellora::ExifToolTagLists
