#pragma once
// The make a camera names in its own atom of a movie's user data, as ExifTool reads it: the "TAGS"
// atom that begins with the maker's name (Pentax, Nikon, Olympus, FujiFilm, Kodak, Minolta,
// Samsung) and Pentax's "PENT" atom each start with the make, a text of fixed length.
#include <optional>
#include <string>
#include <string_view>

namespace pellora::platform {

// The make the atom of this type and body names, or none when ExifTool reads none from it.
std::optional<std::string> makerNotesMake(std::string_view type, std::string_view body);

}  // namespace pellora::platform
