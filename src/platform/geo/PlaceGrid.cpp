/*
 * Indexes the database's places by latitude-longitude cells for nearest-place queries. The
 * constructor sorts the places into cells with a counting sort and stores each place's unit vector
 * in cell order. nearest() visits only the cells that overlap the search circle's latitude and
 * longitude extent, compares squared chord lengths (which rank places as great-circle distance
 * does), and converts the best chord back into kilometres.
 */
#include "platform/geo/PlaceGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellora::platform {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;

void unitVector(LocationCoordinate2D coordinate, double out[3]) {
  const double latitude = coordinate.latitude * radiansPerDegree;
  const double longitude = coordinate.longitude * radiansPerDegree;
  out[0] = std::cos(latitude) * std::cos(longitude);
  out[1] = std::cos(latitude) * std::sin(longitude);
  out[2] = std::sin(latitude);
}

}  // namespace

int PlaceGrid::rowOf(double latitude) {
  // Clamped so that a latitude past either end of the grid, such as a reach beyond a pole, falls
  // into the first or last row.
  return std::clamp(static_cast<int>(std::floor((latitude + 90) / cellDegrees)), 0, rows - 1);
}

int PlaceGrid::columnOf(double longitude) {
  // C++ % keeps the dividend's sign, so a longitude below -180 gives a negative remainder, which
  // the next line wraps into range.
  const int column = static_cast<int>(std::floor((longitude + 180) / cellDegrees)) % columns;
  return column < 0 ? column + columns : column;
}

PlaceGrid::PlaceGrid(const GeolocationDatabase& database) {
  const auto& entries = database.entries();
  std::vector<std::uint32_t> cellOf(entries.size());
  cellStart_.assign(rows * columns + 1, 0);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const auto& coordinate = entries[index].coordinate;
    cellOf[index] = static_cast<std::uint32_t>(rowOf(coordinate.latitude) * columns + columnOf(coordinate.longitude));
    // Each cell's places are counted one slot further on, so the prefix sum below makes
    // cellStart_[c] the first slot of cell c and cellStart_[c + 1] one past its last.
    ++cellStart_[cellOf[index] + 1];
  }
  for (std::size_t cell = 1; cell < cellStart_.size(); ++cell) cellStart_[cell] += cellStart_[cell - 1];
  // fill holds the next free slot of each cell.
  std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  placeIndex_.resize(entries.size());
  x_.resize(entries.size());
  y_.resize(entries.size());
  z_.resize(entries.size());
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const std::uint32_t slot = fill[cellOf[index]]++;
    double vector[3];
    unitVector(entries[index].coordinate, vector);
    placeIndex_[slot] = static_cast<std::uint32_t>(index);
    x_[slot] = vector[0];
    y_[slot] = vector[1];
    z_[slot] = vector[2];
  }
}

void PlaceGrid::searchCell(int row, int column, const double query[3], double& bestChordSquared,
                           std::optional<std::size_t>& best) const {
  const std::size_t cell = static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column);
  for (std::uint32_t slot = cellStart_[cell]; slot < cellStart_[cell + 1]; ++slot) {
    const double dx = x_[slot] - query[0];
    const double dy = y_[slot] - query[1];
    const double dz = z_[slot] - query[2];
    const double chordSquared = dx * dx + dy * dy + dz * dz;
    // Strictly less, so among equally distant places the first one met stays best.
    if (chordSquared < bestChordSquared) {
      bestChordSquared = chordSquared;
      best = placeIndex_[slot];
    }
  }
}

std::optional<PlaceGrid::NearbyPlace> PlaceGrid::nearest(LocationCoordinate2D coordinate,
                                                         double maximumKilometres) const {
  if (!isValidCoordinate(coordinate) || !(maximumKilometres >= 0)) return std::nullopt;
  // The search circle as an angle, and its extent in latitude and longitude.
  const double angle = std::min(maximumKilometres / earthRadiusKilometres, std::numbers::pi);
  const double latitudeReach = angle / radiansPerDegree;
  const double cosLatitude = std::cos(coordinate.latitude * radiansPerDegree);
  // When the circle reaches a pole, every longitude is in reach. The asin below also needs
  // sin(angle) below cosLatitude, so that case takes every longitude too.
  const bool reachesPole = std::fabs(coordinate.latitude) + latitudeReach >= 90 || std::sin(angle) >= cosLatitude;
  const double longitudeReach = reachesPole ? 180 : std::asin(std::sin(angle) / cosLatitude) / radiansPerDegree;

  double query[3];
  unitVector(coordinate, query);
  // A hair beyond the limit's chord, so a place exactly at the limit counts.
  const double limitChord = 2 * std::sin(angle / 2);
  double bestChordSquared = limitChord * limitChord * (1 + 1e-12);
  std::optional<std::size_t> best;

  const int firstRow = rowOf(coordinate.latitude - latitudeReach);
  const int lastRow = rowOf(coordinate.latitude + latitudeReach);
  const int firstColumn = columnOf(coordinate.longitude - longitudeReach);
  int columnCount = columns;
  // A reach of 179 degrees or more searches all columns.
  if (longitudeReach < 179) {
    const int lastColumn = columnOf(coordinate.longitude + longitudeReach);
    // For example, with firstColumn = columns - 2 and lastColumn = 1 this gives 3 % columns + 1 =
    // 4 columns: columns - 2, columns - 1, 0 and 1.
    columnCount = (lastColumn - firstColumn + columns) % columns + 1;  // across the antimeridian too
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int step = 0; step < columnCount; ++step) {
      searchCell(row, (firstColumn + step) % columns, query, bestChordSquared, best);
    }
  }
  if (!best) return std::nullopt;
  // A chord c between unit vectors spans the angle 2 asin(c / 2); the min keeps rounding from
  // pushing c / 2 past 1.
  const double distance = 2 * std::asin(std::min(1.0, std::sqrt(bestChordSquared) / 2)) * earthRadiusKilometres;
  return NearbyPlace{*best, distance};
}

}  // namespace pellora::platform
