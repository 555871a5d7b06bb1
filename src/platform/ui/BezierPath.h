#pragma once
// A vector path: moves, lines, cubic curves and closes, in user-space points.
#include <vector>

#include "platform/ui/Geometry.h"

namespace pellora::platform {

class BezierPath {
 public:
  enum class ElementType { moveTo, lineTo, curveTo, close };
  struct Element {
    ElementType type;
    Point points[3];  // curveTo: control 1, control 2, end; moveTo/lineTo: points[0]
  };

  static BezierPath rect(const Rect& rect);
  static BezierPath roundedRect(const Rect& rect, double xRadius, double yRadius);
  static BezierPath oval(const Rect& rect);

  void moveTo(Point point);
  void lineTo(Point point);
  void curveTo(Point end, Point control1, Point control2);
  void close();
  void appendRect(const Rect& rect);
  void appendRoundedRect(const Rect& rect, double xRadius, double yRadius);
  void appendOval(const Rect& rect);
  void append(const BezierPath& other);

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }

 private:
  std::vector<Element> elements_;
};

}  // namespace pellora::platform
