#pragma once
// The named releases of the original desktop system, with raw values 9 to 22; here the release
// is never one of them, so the running system counts as a later, unknown one.
#include <cstdint>
#include <optional>

namespace pellora {

enum class MacOSVersionType : std::uint32_t {
  mavericks = 9,
  yosemite,
  elCapitan,
  sierra,
  highSierra,
  mojave,
  catalina,
  bigSur,
  monterey,
  ventura,
  sonoma,
  sequoia,
  tahoe,
  asYetUnknownLaterVersion
};

constexpr std::optional<MacOSVersionType> macOSVersionTypeFromRawValue(std::uint32_t raw) {
  if (raw < 9 || raw > 22) return std::nullopt;
  return static_cast<MacOSVersionType>(raw);
}

// The release of a system version (major, minor).
constexpr MacOSVersionType macOSVersionTypeFor(int major, int minor) {
  if (major == 10) {
    if (minor >= 9 && minor <= 14) return static_cast<MacOSVersionType>(minor);
    return MacOSVersionType::catalina;
  }
  if (major >= 11 && major <= 16) return static_cast<MacOSVersionType>(major + 5);
  return MacOSVersionType::asYetUnknownLaterVersion;
}

}  // namespace pellora
