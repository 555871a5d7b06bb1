#pragma once
// The state stored under "GPSDataAvailable" and "IPTCDataComplete" for a file.
#include <cstdint>
#include <optional>

namespace pellora {

enum class DataAvailabilty : std::int64_t { none = 0, complete = 1, incomplete = 2, divergent = 3 };

// The state with this raw value; none outside 0...3.
constexpr std::optional<DataAvailabilty> makeDataAvailabilty(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<DataAvailabilty>(rawValue);
}

}  // namespace pellora
