/*
 * Paints the base map for a camera: the ocean fills the view, then the nearest level of shapes
 * read so far is drawn at the detail the scale asks for. Painter projects every ring of each shape
 * once for each sideways world copy whose box reaches the visible world rectangle. Polygons are
 * clipped to a rectangle a little beyond the view, and lines segment by segment. Land is filled,
 * then coasts and borders are stroked. The Painter's point buffers are reused for every ring.
 */
#include "platform/map/BaseMapPainter.h"

#include <cmath>

#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
// Sutherland-Hodgman against one edge of the clip rectangle; the filled area stays exact, with
// extra zero-width edges along the boundary.
template <class Inside, class Cross>
void clipEdge(const std::vector<Point>& in, std::vector<Point>& out, Inside inside, Cross cross) {
  out.clear();
  if (in.empty()) return;
  // Starting from the last point treats the ring as closed, so the edge from the last point back
  // to the first is clipped too.
  Point previous = in.back();
  bool previousInside = inside(previous);
  for (const Point& point : in) {
    const bool pointInside = inside(point);
    // cross is only called when the two points lie on opposite sides, so its divisor is never
    // zero.
    if (pointInside != previousInside) out.push_back(cross(previous, point));
    if (pointInside) out.push_back(point);
    previous = point;
    previousInside = pointInside;
  }
}

// The four passes pass the points back and forth through scratch, and the last one leaves the
// result in points. A ring wholly outside the rectangle ends with no points.
void clipPolygon(std::vector<Point>& points, const Rect& r, std::vector<Point>& scratch) {
  auto atX = [](double x) {
    return [x](Point a, Point b) { return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  auto atY = [](double y) {
    return [y](Point a, Point b) { return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  clipEdge(points, scratch, [&](Point p) { return p.x >= r.minX(); }, atX(r.minX()));
  clipEdge(scratch, points, [&](Point p) { return p.x <= r.maxX(); }, atX(r.maxX()));
  clipEdge(points, scratch, [&](Point p) { return p.y >= r.minY(); }, atY(r.minY()));
  clipEdge(scratch, points, [&](Point p) { return p.y <= r.maxY(); }, atY(r.maxY()));
}

// Liang-Barsky: the part of segment a-b inside r, if any.
bool clipSegment(Point& a, Point& b, const Rect& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  // Entries are for the left, right, bottom and top edges. The visible part is a + t·(b − a) for t
  // in [t0, t1].
  const double q[4] = {a.x - r.minX(), r.maxX() - a.x, a.y - r.minY(), r.maxY() - a.y};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge is wholly outside when q is negative, and otherwise is not
    // limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  // b is computed from the unclipped a, so a is replaced only at the end.
  const Point start{a.x + t0 * dx, a.y + t0 * dy};
  b = Point{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  return true;
}

// Points less than 0.35 view points apart on both axes count as one. Dropping them keeps paths
// short where many vertices fall on the same spot.
bool near(Point a, Point b) { return std::abs(a.x - b.x) < 0.35 && std::abs(a.y - b.y) < 0.35; }

struct Painter {
  Painter(const MapCamera& camera, const Rect& clip) : camera(camera), clip(clip) {}

  const MapCamera& camera;
  Rect clip;
  // World y grows southward, so north holds the least y.
  double west = 0, east = 0, north = 0, south = 0;  // visible world rectangle
  std::vector<Point> points, scratch;

  // The world copies (offsets in world units) in which the shape's box is visible.
  template <class F>
  void forEachCopy(const MapShape& shape, F&& f) {
    if (shape.maxY < north || shape.minY > south) return;
    // k runs over whole-world offsets. For example, with west = −0.3 and a shape spanning x
    // 0.6–0.9, k starts at floor(−1.2) = −2. Its right edge lands at −1.1, short of west, so that
    // copy is skipped. At k = −1 the copy spans −0.4 to −0.1 and is drawn.
    for (double k = std::floor(west - shape.maxX); k + shape.minX <= east; k += 1) {
      if (k + shape.maxX >= west) f(k);
    }
  }

  void project(const std::vector<mercator::WorldPoint>& ring, double offset) {
    points.clear();
    points.reserve(ring.size());
    for (const auto& world : ring) points.push_back(camera.pointForWorld({world.x + offset, world.y}));
  }

  void addPolygons(const std::vector<MapShape>& shapes, BezierPath& path) {
    for (const MapShape& shape : shapes) {
      forEachCopy(shape, [&](double offset) {
        for (const auto& ring : shape.rings) {
          project(ring, offset);
          clipPolygon(points, clip, scratch);
          // Fewer than three points leave no area to fill.
          if (points.size() < 3) continue;
          path.moveTo(points.front());
          Point last = points.front();
          for (std::size_t i = 1; i < points.size(); ++i) {
            if (near(points[i], last)) continue;
            path.lineTo(points[i]);
            last = points[i];
          }
          path.close();
        }
      });
    }
  }

  void addLines(const std::vector<MapShape>& shapes, BezierPath& path) {
    for (const MapShape& shape : shapes) {
      forEachCopy(shape, [&](double offset) {
        for (const auto& line : shape.rings) {
          project(line, offset);
          // open means the path's current subpath ends at last.
          bool open = false;
          Point last{};
          for (std::size_t i = 1; i < points.size(); ++i) {
            Point a = points[i - 1], b = points[i];
            if (!clipSegment(a, b, clip)) {
              open = false;
              continue;
            }
            // A new subpath starts after a clipped-away segment, or where the clipped start has
            // left the previous end.
            if (!open || !near(a, last)) {
              path.moveTo(a);
              open = true;
            }
            // The line's final segment is always drawn, however short, so its end is not lost.
            if (!near(b, last) || i + 1 == points.size()) path.lineTo(b);
            last = b;
          }
        }
      });
    }
  }
};
}  // namespace

// Worked example: a scale of 3000 points per world unit gives coarse, and 10000 gives medium.
MapDetail detailForScale(double scale) {
  if (scale < 4000) return MapDetail::coarse;
  if (scale < 20000) return MapDetail::medium;
  return MapDetail::fine;
}

bool paintBaseMap(DrawingContext& context, const MapCamera& camera, const MapPalette& palette) {
  const Size size = camera.viewSize();
  context.setFillColor(palette.ocean);
  context.fillRect(Rect(0, 0, size.width, size.height), CompositingOperation::copy);
  const MapDetail detail = detailForScale(camera.scale());
  // This is checked before loadedBaseMapData. A level finishing in between then only costs an
  // extra repaint, never a false final.
  const bool final = isBaseMapDataRead(detail);
  const BaseMapData* data = loadedBaseMapData(detail);
  // Until any level has been read, only the ocean is shown.
  if (data == nullptr) return final;

  // The clip reaches 4 points past each edge, so the zero-width edges and stroke ends it adds fall
  // outside the view.
  Painter painter(camera, Rect(-4, -4, size.width + 8, size.height + 8));
  const mercator::WorldPoint topLeft = camera.worldForPoint(Point{0, size.height});
  const mercator::WorldPoint bottomRight = camera.worldForPoint(Point{size.width, 0});
  painter.west = topLeft.x;
  painter.east = bottomRight.x;
  painter.north = topLeft.y;
  painter.south = bottomRight.y;

  BezierPath land;
  // Even-odd filling lets inner rings show the ocean through the land.
  painter.addPolygons(data->land, land);
  context.setFillColor(palette.land);
  context.fillPath(land, WindingRule::evenOdd);

  BezierPath coasts;
  painter.addLines(data->coasts, coasts);
  context.setStrokeColor(palette.coast);
  context.setLineWidth(0.6);
  context.strokePath(coasts);

  BezierPath borders;
  painter.addLines(data->borders, borders);
  context.setStrokeColor(palette.border);
  context.setLineWidth(camera.scale() < 4000 ? 0.5 : 0.8);
  context.strokePath(borders);
  return final;
}

}  // namespace pellora::platform
