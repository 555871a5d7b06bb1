/*
 * Lists, checks and abbreviates the five categories, in the enum's raw order 0 to 4.
 */
#include "catalogue/DescriptiveTagSpace.h"

#include "platform/core/LocalizedStrings.h"

namespace pellora {

const std::array<DescriptiveTagSpace, 5>& allDescriptiveTagSpaces() {
  // Built once on the first call and returned by reference, in the order of the raw values.
  static const std::array<DescriptiveTagSpace, 5> all = {DescriptiveTagSpace::Basic, DescriptiveTagSpace::Size,
                                                         DescriptiveTagSpace::EXIF, DescriptiveTagSpace::GPS,
                                                         DescriptiveTagSpace::IPTC};
  return all;
}

std::optional<DescriptiveTagSpace> makeDescriptiveTagSpace(int rawValue) {
  // Any int outside 0...4 yields nothing, so a stored raw value can be checked before it is used.
  if (rawValue < 0 || rawValue > 4) return std::nullopt;
  return static_cast<DescriptiveTagSpace>(rawValue);
}

std::optional<std::string> localizedAbbreviation(DescriptiveTagSpace space) {
  constexpr const char* comment = "Descriptive Tag Space Abbreviation";
  switch (space) {
    case DescriptiveTagSpace::Basic:
    case DescriptiveTagSpace::Size: return std::nullopt;
    case DescriptiveTagSpace::EXIF: return platform::localized("EXIF", comment);
    case DescriptiveTagSpace::GPS: return platform::localized("GPS", comment);
    case DescriptiveTagSpace::IPTC: return platform::localized("IPTC", comment);
  }
  // Reached only for a value outside the named cases, such as one cast from an unchecked int.
  return std::nullopt;
}

}  // namespace pellora
