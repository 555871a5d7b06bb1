#pragma once
// The vocabulary of constraint-based layout: attributes, relations, priorities, orientations.
#include <string_view>

namespace pellora::platform {

enum class LayoutAttribute {
  notAnAttribute = 0,
  left = 1,
  right = 2,
  top = 3,
  bottom = 4,
  leading = 5,
  trailing = 6,
  width = 7,
  height = 8,
  centerX = 9,
  centerY = 10,
  lastBaseline = 11,
  firstBaseline = 12,
};

enum class LayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

enum class Orientation { horizontal = 0, vertical = 1 };

// 1 to 1000; 1000 must hold, anything lower may be given up for a higher one.
using LayoutPriority = float;

namespace layoutPriority {
inline constexpr LayoutPriority required = 1000;
inline constexpr LayoutPriority defaultHigh = 750;
inline constexpr LayoutPriority dragThatCanResizeWindow = 510;
inline constexpr LayoutPriority windowSizeStayPut = 500;
inline constexpr LayoutPriority dragThatCannotResizeWindow = 490;
inline constexpr LayoutPriority defaultLow = 250;
inline constexpr LayoutPriority fittingSizeCompression = 50;
}  // namespace layoutPriority

// The intrinsic metric of a view that has none along an axis.
inline constexpr double noIntrinsicMetric = -1;

// Names as constraint descriptions print them ("left", "centerX", "firstBaseline").
std::string_view attributeName(LayoutAttribute attribute);
std::string_view relationSymbol(LayoutRelation relation);

// The axis an attribute lies on; notAnAttribute counts as horizontal.
Orientation orientationOf(LayoutAttribute attribute);

}  // namespace pellora::platform
