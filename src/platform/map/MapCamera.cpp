#include "platform/map/MapCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pellora::platform {

MapCamera::MapCamera() = default;

void MapCamera::setViewSize(Size size) {
  viewSize_ = size;
  if (size.width <= 0 || size.height <= 0) return;
  if (pending_) {
    const CoordinateRegion region = *pending_;
    pending_.reset();
    fit(region);
  }
  scale_ = std::max(scale_, minimumScale());
  keepOnWorld();
}

std::optional<CoordinateRegion> MapCamera::sanitized(const CoordinateRegion& region) {
  const CoordinateSpan& span = region.span;
  if (!isValidCoordinate(region.center) || !std::isfinite(span.latitudeDelta) || !std::isfinite(span.longitudeDelta) ||
      span.latitudeDelta <= 0 || span.longitudeDelta <= 0) {
    return std::nullopt;
  }
  CoordinateRegion result;
  result.center.latitude = std::clamp(region.center.latitude, -mercator::maximumLatitude, mercator::maximumLatitude);
  result.center.longitude = mercator::wrapLongitude(region.center.longitude);
  result.span.latitudeDelta = std::clamp(span.latitudeDelta, smallestSpan, 180.0);
  result.span.longitudeDelta = std::clamp(span.longitudeDelta, smallestSpan, 360.0);
  return result;
}

bool MapCamera::setRegion(const CoordinateRegion& region) {
  const std::optional<CoordinateRegion> clean = sanitized(region);
  if (!clean) return false;
  if (viewSize_.width <= 0 || viewSize_.height <= 0) {
    pending_ = clean;
    center_ = mercator::project(clean->center);
    return true;
  }
  fit(*clean);
  return true;
}

void MapCamera::fit(const CoordinateRegion& region) {
  center_ = mercator::project(region.center);
  scale_ = std::max(scaleToFit(region), minimumScale());
  keepOnWorld();
}

double MapCamera::scaleToFit(const CoordinateRegion& region) const {
  const double centerY = mercator::yForLatitude(region.center.latitude);
  const double worldWidth = region.span.longitudeDelta / 360;
  // The view is symmetric around the centre in world units, the span is not: fit the larger half.
  const double north = mercator::yForLatitude(region.center.latitude + region.span.latitudeDelta / 2);
  const double south = mercator::yForLatitude(region.center.latitude - region.span.latitudeDelta / 2);
  const double worldHeight = 2 * std::max(centerY - north, south - centerY);
  double scale = viewSize_.width / worldWidth;
  if (worldHeight > 0) scale = std::min(scale, viewSize_.height / worldHeight);
  return scale;
}

namespace {
// The points' least and greatest x the short way round the world: the arc that holds them all
// leaves out the widest gap between neighbours, which may be the one across the antimeridian
// (the greatest x may then pass 1).
std::pair<double, double> shortestArc(const std::vector<mercator::WorldPoint>& points) {
  std::vector<double> xs;
  for (const auto& point : points) xs.push_back(point.x - std::floor(point.x));
  std::sort(xs.begin(), xs.end());
  std::size_t after = xs.size() - 1;  // the gap after this x is the widest
  double widest = xs.front() + 1 - xs.back();
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    if (xs[i + 1] - xs[i] > widest) widest = xs[i + 1] - xs[i], after = i;
  }
  if (after == xs.size() - 1) return {xs.front(), xs.back()};
  return {xs[after + 1], xs[after] + 1};
}
}  // namespace

void MapCamera::showWorldPoints(const std::vector<mercator::WorldPoint>& points, Room room, double closest) {
  if (points.empty() || viewSize_.width <= 0 || viewSize_.height <= 0) return;
  const auto [minX, maxX] = shortestArc(points);
  double minY = points.front().y, maxY = minY;
  for (const auto& point : points) minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
  const double width = std::max(1.0, viewSize_.width - 2 * room.side);
  const double height = std::max(1.0, viewSize_.height - room.above - room.below);
  mercator::WorldPoint middle{(minX + maxX) / 2, (minY + maxY) / 2};
  middle.x -= std::floor(middle.x);
  center_ = middle;
  // Where even the whole world's width leaves the points no room, the world is shown narrower
  // than the view (repeated side by side): the points are always shown whole.
  double scale = std::min(maxX > minX ? width / (maxX - minX) : HUGE_VAL, maxY > minY ? height / (maxY - minY) : HUGE_VAL);
  scale_ = std::min(scale, scaleToFit(CoordinateRegion{mercator::unproject(middle), CoordinateSpan{closest, closest}}));
  // World y runs south: the room above pushes the points down in the view, the room below up.
  center_.y = middle.y - (room.above - room.below) / (2 * scale_);
  pending_.reset();
  // The view stays on the world except for the rooms: they may reach past its edge. A world lower
  // than the room between them sits in its middle.
  const double halfHeight = viewSize_.height / (2 * scale_);
  const double northmost = halfHeight - room.above / scale_, southmost = 1 - halfHeight + room.below / scale_;
  center_.y = northmost <= southmost ? std::clamp(center_.y, northmost, southmost)
                                     : 0.5 - (room.above - room.below) / (2 * scale_);
}

// Near a pole the centre moves towards the equator until the view's edge meets the world's.
void MapCamera::keepOnWorld() {
  if (viewSize_.height <= 0 || scale_ <= 0) return;
  const double halfHeight = viewSize_.height / (2 * scale_);
  center_.y = halfHeight >= 0.5 ? 0.5 : std::clamp(center_.y, halfHeight, 1 - halfHeight);
}

CoordinateRegion MapCamera::region() const {
  if (pending_) return *pending_;
  CoordinateRegion region;
  region.center = centerCoordinate();
  const double halfHeight = viewSize_.height / (2 * scale_);
  region.span.latitudeDelta =
      mercator::latitudeForY(center_.y - halfHeight) - mercator::latitudeForY(center_.y + halfHeight);
  region.span.longitudeDelta = std::min(360.0, viewSize_.width / scale_ * 360);
  return region;
}

bool MapCamera::setCenterCoordinate(const LocationCoordinate2D& center) {
  if (!isValidCoordinate(center)) return false;
  LocationCoordinate2D clean{std::clamp(center.latitude, -mercator::maximumLatitude, mercator::maximumLatitude),
                             mercator::wrapLongitude(center.longitude)};
  center_ = mercator::project(clean);
  if (pending_) {
    pending_->center = clean;
  } else {
    keepOnWorld();
  }
  return true;
}

LocationCoordinate2D MapCamera::centerCoordinate() const {
  LocationCoordinate2D center = mercator::unproject(center_);
  center.longitude = mercator::wrapLongitude(center.longitude);
  return center;
}

void MapCamera::setCenterAndScale(mercator::WorldPoint center, double scale) {
  center.x -= std::floor(center.x);
  center.y = std::clamp(center.y, 0.0, 1.0);
  center_ = center;
  // A fit may have gone below the least scale (showWorldPoints): moving on from it goes no lower.
  scale_ = std::max(scale, std::min(minimumScale(), scale_));
  keepOnWorld();
}

double MapCamera::minimumScale() const { return std::max(1.0, viewSize_.width); }

// The scale a region of the smallest spans around today's centre is fitted at.
double MapCamera::maximumScale() const {
  return scaleToFit(CoordinateRegion{centerCoordinate(), CoordinateSpan{smallestSpan, smallestSpan}});
}

void MapCamera::zoom(double factor, Point anchor) {
  if (!std::isfinite(factor) || factor <= 0 || pending_) return;
  const mercator::WorldPoint held = worldForPoint(anchor);
  // From a fit below the least scale, zooming out stays there rather than zooming in.
  const double least = std::min(minimumScale(), scale_);
  const double scale = std::clamp(scale_ * factor, least, std::max(least, maximumScale()));
  // The anchor's offset from the view's centre, in world units at the new scale.
  const double dx = (anchor.x - viewSize_.width / 2) / scale;
  const double dy = (anchor.y - viewSize_.height / 2) / scale;
  setCenterAndScale(mercator::WorldPoint{held.x - dx, held.y + dy}, scale);
}

double MapCamera::nearestCopy(double x) const { return x - std::round(x - center_.x); }

Point MapCamera::pointForWorld(mercator::WorldPoint world) const {
  return Point{(world.x - center_.x) * scale_ + viewSize_.width / 2,
               (center_.y - world.y) * scale_ + viewSize_.height / 2};
}

mercator::WorldPoint MapCamera::worldForPoint(Point point) const {
  return {center_.x + (point.x - viewSize_.width / 2) / scale_, center_.y - (point.y - viewSize_.height / 2) / scale_};
}

Point MapCamera::pointForCoordinate(const LocationCoordinate2D& coordinate) const {
  mercator::WorldPoint world = mercator::project(coordinate);
  world.x = nearestCopy(world.x);
  return pointForWorld(world);
}

LocationCoordinate2D MapCamera::coordinateForPoint(Point point) const {
  LocationCoordinate2D coordinate = mercator::unproject(worldForPoint(point));
  coordinate.longitude = mercator::wrapLongitude(coordinate.longitude);
  return coordinate;
}

}  // namespace pellora::platform
