#include "platform/map/AnnotationClusterer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <absl/container/flat_hash_map.h>

namespace pellora::platform {

namespace {
struct Seed {
  double x;
  double y;
  std::size_t nextInCell;  // the next seed of the same cell and group, or none
  std::size_t memberCount;
};
constexpr std::size_t none = static_cast<std::size_t>(-1);

std::int64_t cellKey(std::int64_t column, std::int64_t row) { return (column << 32) ^ (row & 0xffffffff); }
}  // namespace

void AnnotationClusterer::update(const std::vector<Candidate>& candidates, double scale) {
  // Seeds in order of creation, each in its group's grid cell (by seed point); `seedOf` gives
  // each candidate's seed.
  std::vector<std::string> identifiers;
  std::vector<absl::flat_hash_map<std::int64_t, std::size_t>> cells;  // per group: first seed of a cell
  std::vector<Seed> seeds;
  std::vector<std::size_t> seedOf(candidates.size());
  std::size_t group = none;
  constexpr double reach = distance * distance;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& candidate = candidates[i];
    if (group == none || identifiers[group] != *candidate.identifier) {
      const auto found = std::find(identifiers.begin(), identifiers.end(), *candidate.identifier);
      group = static_cast<std::size_t>(found - identifiers.begin());
      if (found == identifiers.end()) {
        identifiers.push_back(*candidate.identifier);
        cells.emplace_back();
      }
    }
    auto& grid = cells[group];
    if (grid.empty()) grid.reserve(candidates.size() - i);  // at most a seed for each candidate left
    const double x = candidate.world.x * scale;
    const double y = candidate.world.y * scale;
    // Cells twice the distance wide: the seeds in reach lie in the 2 x 2 cells nearest the point.
    const double cx = x / (2 * distance), cy = y / (2 * distance);
    const auto column = static_cast<std::int64_t>(std::floor(cx));
    const auto row = static_cast<std::int64_t>(std::floor(cy));
    const std::int64_t firstColumn = cx - static_cast<double>(column) < 0.5 ? column - 1 : column;
    const std::int64_t firstRow = cy - static_cast<double>(row) < 0.5 ? row - 1 : row;
    std::size_t best = none;
    for (std::int64_t c = firstColumn; c <= firstColumn + 1; ++c) {
      for (std::int64_t r = firstRow; r <= firstRow + 1; ++r) {
        const auto found = grid.find(cellKey(c, r));
        if (found == grid.end()) continue;
        for (std::size_t index = found->second; index != none; index = seeds[index].nextInCell) {
          const double dx = seeds[index].x - x, dy = seeds[index].y - y;
          if (index < best && dx * dx + dy * dy <= reach) best = index;
        }
      }
    }
    if (best == none) {
      best = seeds.size();
      auto [slot, added] = grid.try_emplace(cellKey(column, row), best);
      std::size_t next = none;
      if (!added) {
        next = slot->second;
        slot->second = best;
      }
      seeds.push_back(Seed{x, y, next, 0});
    }
    ++seeds[best].memberCount;
    seedOf[i] = best;
  }

  // The members of the seeds that became clusters, in insertion order, by address, with the sums
  // of their coordinates.
  std::vector<MemberKey> keys(seeds.size());
  std::vector<LocationCoordinate2D> sums(seeds.size(), LocationCoordinate2D{0, 0});
  std::size_t clustered = 0;
  for (std::size_t index = 0; index < seeds.size(); ++index) {
    if (seeds[index].memberCount < 2) continue;
    keys[index].reserve(seeds[index].memberCount);
    clustered += seeds[index].memberCount;
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const std::size_t seed = seedOf[i];
    if (seeds[seed].memberCount < 2) continue;
    keys[seed].push_back(candidates[i].annotation->get());
    sums[seed].latitude += candidates[i].coordinate.latitude;
    sums[seed].longitude += candidates[i].coordinate.longitude;
  }

  // A cluster of the same members keeps its object and member list, only its place is renewed
  // (members may have moved); members are copied only into new clusters.
  absl::flat_hash_map<MemberKey, std::shared_ptr<ClusterAnnotation>> previous = std::move(byMembers_);
  std::vector<std::shared_ptr<ClusterAnnotation>> kept(seeds.size());
  std::vector<std::vector<std::shared_ptr<Annotation>>> newMembers(seeds.size());
  for (std::size_t index = 0; index < seeds.size(); ++index) {
    if (seeds[index].memberCount < 2) continue;
    if (const auto found = previous.find(keys[index]); found != previous.end()) {
      kept[index] = found->second;
    } else {
      newMembers[index].reserve(seeds[index].memberCount);
    }
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const std::size_t seed = seedOf[i];
    if (seeds[seed].memberCount >= 2 && !kept[seed]) newMembers[seed].push_back(*candidates[i].annotation);
  }

  byMembers_.clear();
  byMembers_.reserve(previous.size());
  clusters_.clear();
  clusterOf_.clear();
  clusterOf_.reserve(clustered);
  for (std::size_t index = 0; index < seeds.size(); ++index) {
    if (seeds[index].memberCount < 2) continue;
    const double count = static_cast<double>(seeds[index].memberCount);
    const LocationCoordinate2D mean{sums[index].latitude / count, sums[index].longitude / count};
    std::shared_ptr<ClusterAnnotation> cluster = std::move(kept[index]);
    if (cluster) {
      cluster->coordinate_ = mean;
    } else {
      cluster = std::shared_ptr<ClusterAnnotation>(new ClusterAnnotation(std::move(newMembers[index]), mean));
    }
    for (const Annotation* member : keys[index]) clusterOf_[member] = cluster.get();
    byMembers_.emplace(std::move(keys[index]), cluster);
    clusters_.push_back(std::move(cluster));
  }
}

ClusterAnnotation* AnnotationClusterer::clusterOf(const Annotation* annotation) const {
  const auto found = clusterOf_.find(annotation);
  return found == clusterOf_.end() ? nullptr : found->second;
}

void AnnotationClusterer::clear() {
  clusters_.clear();
  byMembers_.clear();
  clusterOf_.clear();
}

}  // namespace pellora::platform
