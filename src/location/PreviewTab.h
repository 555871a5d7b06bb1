#pragma once
// The tab the main window shows: waiting for the first rows, or one of the four preview layouts.
#include <cstdint>
#include <optional>

#include "toolkit/variables/RawRepresentation.h"

namespace pellora {

enum class PreviewTab : std::int64_t { wait = 0, items = 1, map = 2, vertical = 3, combinedHorizontal = 4 };

// The tab with this raw value; none outside 0...4.
constexpr std::optional<PreviewTab> makePreviewTab(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 4) return std::nullopt;
  return static_cast<PreviewTab>(rawValue);
}

constexpr std::int64_t rawValue(PreviewTab tab) { return static_cast<std::int64_t>(tab); }

template <>
struct RawRepresentation<PreviewTab> {
  using RawValue = std::int64_t;
  static RawValue rawValue(PreviewTab tab) { return static_cast<RawValue>(tab); }
  static std::optional<PreviewTab> fromRawValue(RawValue raw) { return makePreviewTab(raw); }
};

}  // namespace pellora
