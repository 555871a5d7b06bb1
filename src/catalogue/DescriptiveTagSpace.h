#pragma once
// The info pane's categories of column identifiers.
#include <array>
#include <optional>
#include <string>

namespace pellora {

enum class DescriptiveTagSpace { Basic = 0, Size = 1, EXIF = 2, GPS = 3, IPTC = 4 };

// Basic, Size, EXIF, GPS, IPTC.
const std::array<DescriptiveTagSpace, 5>& allDescriptiveTagSpaces();

// The space with this raw value; none outside 0...4.
std::optional<DescriptiveTagSpace> makeDescriptiveTagSpace(int rawValue);

// The localized "EXIF", "GPS" or "IPTC"; none for Basic and Size.
std::optional<std::string> localizedAbbreviation(DescriptiveTagSpace space);

}  // namespace pellora
