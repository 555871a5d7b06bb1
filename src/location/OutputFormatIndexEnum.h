#pragma once
// The output formats of the file list, stored under "outputFormat" by raw value. The raw values
// do not follow the declaration order; never use a position as a value.
#include <cstdint>
#include <optional>

#include "toolkit/variables/RawRepresentation.h"

namespace pellora {

enum class OutputFormatIndexEnum : std::int64_t {
  CSV = 0,
  TSV = 1,
  JSON = 5,
  HTML = 2,
  CopyToHTML = 3,
  CopyToExcel = 4,
};

// The format with this raw value; none outside 0...5.
constexpr std::optional<OutputFormatIndexEnum> makeOutputFormatIndexEnum(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 5) return std::nullopt;
  return static_cast<OutputFormatIndexEnum>(rawValue);
}

template <>
struct RawRepresentation<OutputFormatIndexEnum> {
  using RawValue = std::int64_t;
  static RawValue rawValue(OutputFormatIndexEnum format) { return static_cast<RawValue>(format); }
  static std::optional<OutputFormatIndexEnum> fromRawValue(RawValue raw) { return makeOutputFormatIndexEnum(raw); }
};

}  // namespace pellora
