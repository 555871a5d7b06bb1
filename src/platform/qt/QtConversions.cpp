/*
 * Converts a BezierPath into a QPainterPath element by element. Moves and lines use one point, a
 * curve uses three (two control points, then the end point), and close ends the current subpath.
 */
#include "platform/qt/QtConversions.h"

namespace pellora::platform {

QPainterPath toQPainterPath(const BezierPath& path) {
  QPainterPath converted;
  for (const auto& element : path.elements()) {
    const Point* p = element.points;
    switch (element.type) {
      case BezierPath::ElementType::moveTo: converted.moveTo(p[0].x, p[0].y); break;
      case BezierPath::ElementType::lineTo: converted.lineTo(p[0].x, p[0].y); break;
      case BezierPath::ElementType::curveTo:
        converted.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        break;
      case BezierPath::ElementType::close: converted.closeSubpath(); break;
    }
  }
  return converted;
}

}  // namespace pellora::platform
