#pragma once
// The fixed texts of the exchange with the extract script (resources/extract.pl).
#include <string_view>

namespace pellora::ExtractExchange {

// A request is one line: the path, or this prefix and the path's bytes in Base64 when the path
// holds a line feed (which would make it two requests) or does not begin with "/" (and so might
// begin with the prefix). The script decodes it.
inline constexpr std::string_view encodedPathPrefix = "base64:";

// A line that begins with this prefix names the key of the value lines after it.
inline constexpr std::string_view keyPrefix = "{extracted-key}:";
// The last characters of every answer; the script sends it as a key line.
inline constexpr std::string_view endMarker = "-<-do-not_use_thisInMetaData-Finished-->";
// The group name of a key sent without a group.
inline constexpr std::string_view genericGroup = "exifToolGeneric";

}  // namespace pellora::ExtractExchange
