#pragma once
// Points, sizes and rectangles in points (doubles), as views and drawing use them.
#include <string>

namespace pellora::platform {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  Rect(Point origin, Size size) : origin(origin), size(size) {}

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return size.width; }
  double height() const { return size.height; }

  // No area: a zero or negative width or height.
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // The common part of two rectangles; empty (all zero) when they do not overlap.
  Rect intersection(const Rect& other) const;
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  Rect unionWith(const Rect& other) const;
  bool contains(Point point) const;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// "{{x, y}, {w, h}}", numbers in their shortest form (0, 12.5).
std::string toString(const Rect& rect);
std::string toString(const Size& size);
std::string toString(const Point& point);
// A number as the rectangle texts write it: integral values without a fraction.
std::string formatNumber(double value);

}  // namespace pellora::platform
