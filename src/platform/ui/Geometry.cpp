/*
 * Rectangle arithmetic on origin-plus-size rectangles, and the text forms of points, sizes and
 * rectangles, all built on one number formatter.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pellora::platform {

Rect Rect::intersection(const Rect& other) const {
  const double left = std::max(minX(), other.minX());
  const double right = std::min(maxX(), other.maxX());
  const double bottom = std::max(minY(), other.minY());
  const double top = std::min(maxY(), other.maxY());
  // Touching edges count as no overlap: Rect(0,0,10,10) with Rect(10,0,5,5) gives left 10 and
  // right 10, so the all-zero rectangle.
  if (right <= left || top <= bottom) return Rect();
  return Rect(left, bottom, right - left, top - bottom);
}

Rect Rect::unionWith(const Rect& other) const {
  if (other.isEmpty()) return *this;
  if (isEmpty()) return other;
  const double left = std::min(minX(), other.minX());
  const double bottom = std::min(minY(), other.minY());
  return Rect(left, bottom, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - bottom);
}

bool Rect::contains(Point point) const {
  // Half-open: points on the minimum edges are inside and points on the maximum edges are not, so
  // a point at maxX is outside.
  return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

std::string formatNumber(double value) {
  if (value == 0) return "0";  // also turns -0 into 0
  char text[32];
  // Integral values under 1e15 print without a fraction (12 as "12"); others use up to 15
  // significant digits, so 12.5 stays "12.5".
  if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.15g", value);
  }
  return text;
}

std::string toString(const Point& point) {
  return "{" + formatNumber(point.x) + ", " + formatNumber(point.y) + "}";
}

std::string toString(const Size& size) {
  return "{" + formatNumber(size.width) + ", " + formatNumber(size.height) + "}";
}

std::string toString(const Rect& rect) {
  return "{" + toString(rect.origin) + ", " + toString(rect.size) + "}";
}

}  // namespace pellora::platform
