/*
 * Builds paths as a flat list of elements. The rect, rounded-rect and oval shapes are made from
 * moveTo, lineTo, curveTo and close. Each quarter-circle corner is one cubic whose control points
 * sit kappa times the radius from its ends, along the tangents there.
 */
#include "platform/ui/BezierPath.h"

#include <algorithm>

namespace pellora::platform {

namespace {
// Control-point distance that makes a cubic curve follow a quarter circle closely.
constexpr double kappa = 0.5522847498307936;
}  // namespace

BezierPath BezierPath::rect(const Rect& rect) {
  BezierPath path;
  path.appendRect(rect);
  return path;
}

BezierPath BezierPath::roundedRect(const Rect& rect, double xRadius, double yRadius) {
  BezierPath path;
  path.appendRoundedRect(rect, xRadius, yRadius);
  return path;
}

BezierPath BezierPath::oval(const Rect& rect) {
  BezierPath path;
  path.appendOval(rect);
  return path;
}

void BezierPath::moveTo(Point point) { elements_.push_back({ElementType::moveTo, {point, {}, {}}}); }

void BezierPath::lineTo(Point point) { elements_.push_back({ElementType::lineTo, {point, {}, {}}}); }

void BezierPath::curveTo(Point end, Point control1, Point control2) {
  // The arguments come end-first but are stored as control 1, control 2, end, the order Element
  // documents.
  elements_.push_back({ElementType::curveTo, {control1, control2, end}});
}

void BezierPath::close() { elements_.push_back({ElementType::close, {}}); }

void BezierPath::appendRect(const Rect& rect) {
  moveTo({rect.minX(), rect.minY()});
  lineTo({rect.maxX(), rect.minY()});
  lineTo({rect.maxX(), rect.maxY()});
  lineTo({rect.minX(), rect.maxY()});
  close();
}

void BezierPath::appendRoundedRect(const Rect& rect, double xRadius, double yRadius) {
  // Radii are clamped to half the side, so opposite corners never overlap. For example, radius 30
  // on a 40-wide rect becomes 20, making the ends semicircles; a negative radius becomes 0.
  const double rx = std::clamp(xRadius, 0.0, rect.width() / 2);
  const double ry = std::clamp(yRadius, 0.0, rect.height() / 2);
  // A zero radius on either axis gives square corners, drawn as a plain rectangle.
  if (rx == 0 || ry == 0) {
    appendRect(rect);
    return;
  }
  const double cx = rx * kappa;
  const double cy = ry * kappa;
  const double l = rect.minX(), r = rect.maxX(), b = rect.minY(), t = rect.maxY();
  // Goes right along minY, up along maxX, left along maxY and down along minX, with each side
  // followed by its corner curve.
  moveTo({l + rx, b});
  lineTo({r - rx, b});
  // With rx = ry = 10, cx is about 5.52, so the controls are (r - 4.48, b) and (r, b + 4.48).
  curveTo({r, b + ry}, {r - rx + cx, b}, {r, b + ry - cy});
  lineTo({r, t - ry});
  curveTo({r - rx, t}, {r, t - ry + cy}, {r - rx + cx, t});
  lineTo({l + rx, t});
  curveTo({l, t - ry}, {l + rx - cx, t}, {l, t - ry + cy});
  lineTo({l, b + ry});
  curveTo({l + rx, b}, {l, b + ry - cy}, {l + rx - cx, b});
  close();
}

void BezierPath::appendOval(const Rect& rect) {
  const double rx = rect.width() / 2, ry = rect.height() / 2;
  const double mx = rect.midX(), my = rect.midY();
  const double cx = rx * kappa, cy = ry * kappa;
  // Starts at the rightmost point and passes through the maxY point, the left, the minY point and
  // back, one quarter per curve.
  moveTo({rect.maxX(), my});
  curveTo({mx, rect.maxY()}, {rect.maxX(), my + cy}, {mx + cx, rect.maxY()});
  curveTo({rect.minX(), my}, {mx - cx, rect.maxY()}, {rect.minX(), my + cy});
  curveTo({mx, rect.minY()}, {rect.minX(), my - cy}, {mx - cx, rect.minY()});
  curveTo({rect.maxX(), my}, {mx + cx, rect.minY()}, {rect.maxX(), my - cy});
  close();
}

void BezierPath::append(const BezierPath& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

}  // namespace pellora::platform
