/*
 * Builds marker shapes as Bézier paths and fills them with the even-odd rule, so a subpath lying
 * inside another cuts a hole. markerBalloonPath runs from the tip along a tangent, round the
 * circle with arcs from appendArc, and back to the tip. drawMarkerGlyph picks a glyph by name and
 * fits it to the box, and falls back to a dot for any other name.
 */
#include "platform/map/MarkerGlyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
// Appends an arc counter-clockwise from angle a0 to a1 (radians), in pieces of at most 90 degrees.
void appendArc(BezierPath& path, Point centre, double radius, double a0, double a1) {
  // Cubic curves match a circle less well as the angle grows, so the sweep is cut into equal
  // pieces; a sweep of 240 degrees gives 3 pieces of 80.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / (std::numbers::pi / 2))));
  const double step = (a1 - a0) / pieces;
  // Handle length for a cubic that follows a circular arc of this step; for a quarter turn k is
  // about 0.552.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double s = a0 + step * i;
    const double e = s + step;
    const Point p0{centre.x + radius * std::cos(s), centre.y + radius * std::sin(s)};
    const Point p1{centre.x + radius * std::cos(e), centre.y + radius * std::sin(e)};
    // The handles lie along the circle's tangents at the piece's ends, the tangent of (cos, sin)
    // being (-sin, cos), scaled by k times the radius; curveTo takes the end point first.
    path.curveTo(p1, Point{p0.x - k * radius * std::sin(s), p0.y + k * radius * std::cos(s)},
                 Point{p1.x + k * radius * std::sin(e), p1.y - k * radius * std::cos(e)});
  }
}

void fill(DrawingContext& context, const BezierPath& path, const Color& color) {
  context.setFillColor(color);
  context.fillPath(path, WindingRule::evenOdd);
}

// A picture frame with a hill and a sun, hollow inside.
BezierPath photoPath(const Rect& r) {
  BezierPath path;
  // Corner radius and frame thickness are both 12% of the width; the inner rectangle cuts the
  // hollow out.
  path.appendRoundedRect(r, r.width() * 0.12, r.width() * 0.12);
  const double line = r.width() * 0.12;
  const Rect inside(r.minX() + line, r.minY() + line, r.width() - 2 * line, r.height() - 2 * line);
  path.appendRect(inside);
  // The hill and the sun, filled again inside the hollow.
  path.moveTo(Point{inside.minX(), inside.minY()});
  path.lineTo(Point{inside.minX() + inside.width() * 0.4, inside.minY() + inside.height() * 0.6});
  path.lineTo(Point{inside.minX() + inside.width() * 0.65, inside.minY() + inside.height() * 0.3});
  path.lineTo(Point{inside.maxX(), inside.minY() + inside.height() * 0.55});
  path.lineTo(Point{inside.maxX(), inside.minY()});
  path.close();
  // The sun's diameter is 28% of the inner height, inset by 0.3 of that from the inner rectangle's
  // max-x, max-y corner.
  const double sun = inside.height() * 0.28;
  path.appendOval(Rect(inside.maxX() - sun * 1.3, inside.maxY() - sun * 1.3, sun, sun));
  return path;
}
}  // namespace

BezierPath markerBalloonPath(Point centre, double radius, Point tip) {
  // Spread is the angle from straight down at which a line from the tip just touches the circle,
  // since its cosine is radius over distance: radius 10 and distance 20 give 60 degrees. The clamp
  // keeps acos defined when the tip lies inside the circle or level with the centre, where the
  // spread becomes 0.
  const double distance = centre.y - tip.y;
  const double spread = std::acos(std::clamp(radius / distance, -1.0, 1.0));  // from straight down
  const double down = -std::numbers::pi / 2;
  BezierPath path;
  path.moveTo(tip);
  path.lineTo(Point{centre.x + radius * std::cos(down + spread), centre.y + radius * std::sin(down + spread)});
  // From the right tangent point the long way round to the left one: with a spread of 60 degrees
  // this runs from -30 to 210 degrees.
  appendArc(path, centre, radius, down + spread, down - spread + 2 * std::numbers::pi);
  path.close();
  return path;
}

void drawMarkerGlyph(DrawingContext& context, const std::string& symbol, const Rect& box, const Color& tint) {
  if (symbol == "photo") {
    // The frame takes 70% of the box height, with 15% left above and below.
    const Rect r(box.minX(), box.minY() + box.height() * 0.15, box.width(), box.height() * 0.7);
    fill(context, photoPath(r), tint);
  } else if (symbol == "photo.stack") {
    const double w = box.width() * 0.8;
    const double h = box.height() * 0.58;
    const Rect front(box.minX(), box.minY() + box.height() * 0.08, w, h);
    fill(context, photoPath(front), tint);
    // The card behind shows along the top and the right.
    BezierPath back;
    const double line = w * 0.1;
    // The back card is offset by 20% of the box width and 22% of its height. The outline traces
    // its outer edge and comes back one line width inside, with the ends held one line width off
    // the front card. What fills is a band leaving a gap beside the front card.
    const Rect behind(front.minX() + box.width() * 0.2, front.minY() + box.height() * 0.22, w, h);
    back.moveTo(Point{behind.minX(), front.maxY() + line});
    back.lineTo(Point{behind.minX(), behind.maxY()});
    back.lineTo(Point{behind.maxX(), behind.maxY()});
    back.lineTo(Point{behind.maxX(), behind.minY()});
    back.lineTo(Point{front.maxX() + line, behind.minY()});
    back.lineTo(Point{front.maxX() + line, behind.minY() + line});
    back.lineTo(Point{behind.maxX() - line, behind.minY() + line});
    back.lineTo(Point{behind.maxX() - line, behind.maxY() - line});
    back.lineTo(Point{behind.minX() + line, behind.maxY() - line});
    back.lineTo(Point{behind.minX() + line, front.maxY() + line});
    back.close();
    fill(context, back, tint);
  } else if (symbol == "mappin.circle.fill") {
    // A filled disc with a pin cut out of it.
    BezierPath path = BezierPath::oval(box);
    // The head circle and the stem rectangle are cut out of the disc by the even-odd rule; the
    // stem rises from 20% of the height up to the bottom of the head.
    const double r = box.width() * 0.16;
    const Point head{box.midX(), box.minY() + box.height() * 0.62};
    path.appendOval(Rect(head.x - r, head.y - r, 2 * r, 2 * r));
    path.appendRect(Rect(head.x - r * 0.3, box.minY() + box.height() * 0.2, r * 0.6, head.y - r - box.minY() -
                                                                                        box.height() * 0.2));
    fill(context, path, tint);
  } else {
    // A dot 44% of the box width across, centred in the box.
    const double r = box.width() * 0.22;
    fill(context, BezierPath::oval(Rect(box.midX() - r, box.midY() - r, 2 * r, 2 * r)), tint);
  }
}

}  // namespace pellora::platform
