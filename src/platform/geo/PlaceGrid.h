#pragma once
// A spatial index of the database's places: half-degree cells of latitude and longitude, each
// holding its places' positions as unit vectors, so a nearest-place query looks only at the cells
// that a circle of the given radius can touch and compares chord lengths.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geo/GeolocationDatabase.h"
#include "platform/geo/LocationCoordinate2D.h"

namespace pellora::platform {

class PlaceGrid {
 public:
  static constexpr double earthRadiusKilometres = 6371;

  struct NearbyPlace {
    std::size_t index;  // into the database
    double distanceKilometres;
  };

  explicit PlaceGrid(const GeolocationDatabase& database);

  // The place nearest to a valid coordinate by great-circle distance, when one lies within
  // `maximumKilometres` (inclusive).
  std::optional<NearbyPlace> nearest(LocationCoordinate2D coordinate, double maximumKilometres) const;

 private:
  static constexpr int rows = 360;
  static constexpr int columns = 720;
  static constexpr double cellDegrees = 0.5;

  static int rowOf(double latitude);
  static int columnOf(double longitude);
  void searchCell(int row, int column, const double query[3], double& bestChordSquared,
                  std::optional<std::size_t>& best) const;

  std::vector<std::uint32_t> cellStart_;  // rows * columns + 1 offsets into the arrays below
  std::vector<std::uint32_t> placeIndex_;
  std::vector<double> x_, y_, z_;
};

}  // namespace pellora::platform
