#pragma once
// What a map shows: a centre in world units and a scale in points per world unit, for a view of
// a given size (y up). The world repeats sideways; conversions take the copy of a coordinate
// nearest the centre. The scale never shows less than the world's full width, nor a span smaller
// than smallestSpan, and the view stays on the world: it never shows beyond its north or south edge
// unless it is taller than the whole world (then the world sits in its middle).
#include <optional>
#include <vector>

#include "platform/geo/CoordinateRegion.h"
#include "platform/map/Mercator.h"
#include "platform/ui/Geometry.h"

namespace pellora::platform {

class MapCamera {
 public:
  // The smallest span of a region, in degrees: the closest the map comes, whatever zooms it.
  static constexpr double smallestSpan = 0.0005;

  MapCamera();

  Size viewSize() const { return viewSize_; }
  // A region set while the size is zero is fitted once the view has a size.
  void setViewSize(Size size);

  // Fits the region into the view: the largest scale at which both spans fit. A centre that is
  // not a valid coordinate, or a span that is not a finite positive number, is rejected (false).
  // The centre latitude is clamped to the square world, spans to [smallestSpan, 180] and
  // [smallestSpan, 360].
  bool setRegion(const CoordinateRegion& region);
  // Shows the world points whole with room around them (view points: above, below and on each
  // side), as near as the spans allow but never nearer than a region of `closest` degrees each
  // way: the largest such scale, centred on them the short way round the world (across the
  // antimeridian where that is shorter). Where even the whole world's width does not leave them
  // room, the world is shown narrower than the view, and lower than it where need be; the rooms may
  // reach past the world's north or south edge. Nothing happens while the view has no size.
  struct Room {
    double above = 0, below = 0, side = 0;
  };
  void showWorldPoints(const std::vector<mercator::WorldPoint>& points, Room room, double closest);
  // The region shown: the centre's coordinate and the spans of the view's edges.
  CoordinateRegion region() const;
  // Keeps the scale; false for a coordinate that is not valid.
  bool setCenterCoordinate(const LocationCoordinate2D& center);
  LocationCoordinate2D centerCoordinate() const;

  mercator::WorldPoint center() const { return center_; }
  double scale() const { return scale_; }
  void setCenterAndScale(mercator::WorldPoint center, double scale);
  // Multiplies the scale by `factor` (within the scales a region can have), keeping the world
  // point under `anchor` (a view point) where it is.
  void zoom(double factor, Point anchor);

  // View points (y up, origin at the view's lower-left corner).
  Point pointForWorld(mercator::WorldPoint world) const;
  mercator::WorldPoint worldForPoint(Point point) const;
  Point pointForCoordinate(const LocationCoordinate2D& coordinate) const;
  LocationCoordinate2D coordinateForPoint(Point point) const;
  // The world x of the copy of `x` nearest the centre.
  double nearestCopy(double x) const;

  // Clamps a region as setRegion does; nullopt when it is rejected.
  static std::optional<CoordinateRegion> sanitized(const CoordinateRegion& region);

 private:
  void fit(const CoordinateRegion& region);
  // The largest scale at which both spans of the region fit the view, around its centre.
  double scaleToFit(const CoordinateRegion& region) const;
  void keepOnWorld();
  double minimumScale() const;
  double maximumScale() const;

  Size viewSize_;
  mercator::WorldPoint center_{0.5, 0.5};
  double scale_ = 256;
  std::optional<CoordinateRegion> pending_;
};

}  // namespace pellora::platform
