#pragma once
// Which location field the item stepper groups the selection by; stored as its integer value.
#include <cstdint>
#include <optional>

#include "toolkit/variables/RawRepresentation.h"

namespace pellora {

enum class StepperMode : std::int64_t { inactive = 0, sublocation = 1, province = 2, country = 3, city = 4 };

// The mode with this raw value; none outside 0...4.
constexpr std::optional<StepperMode> makeStepperMode(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 4) return std::nullopt;
  return static_cast<StepperMode>(rawValue);
}

constexpr std::int64_t rawValue(StepperMode mode) { return static_cast<std::int64_t>(mode); }

template <>
struct RawRepresentation<StepperMode> {
  using RawValue = std::int64_t;
  static RawValue rawValue(StepperMode mode) { return static_cast<RawValue>(mode); }
  static std::optional<StepperMode> fromRawValue(RawValue raw) { return makeStepperMode(raw); }
};

}  // namespace pellora
