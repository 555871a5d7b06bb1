#include "platform/map/AnnotationClusterer.h"

#include <cmath>
#include <cstdint>

namespace pellora::platform {

namespace {
struct Seed {
  double x;
  double y;
  std::vector<std::shared_ptr<Annotation>> members;
};

std::int64_t cellKey(std::int64_t column, std::int64_t row) { return (column << 32) ^ (row & 0xffffffff); }
}  // namespace

void AnnotationClusterer::update(const std::vector<Candidate>& candidates, double scale) {
  // Seeds per identifier, in order of creation; cells hold the indices of seeds by seed point.
  std::map<std::string, std::pair<std::vector<Seed>, std::unordered_map<std::int64_t, std::vector<std::size_t>>>> groups;
  std::vector<std::pair<std::string, std::size_t>> seedOrder;
  for (const Candidate& candidate : candidates) {
    auto& [seeds, cells] = groups[candidate.identifier];
    const double x = candidate.world.x * scale;
    const double y = candidate.world.y * scale;
    const auto column = static_cast<std::int64_t>(std::floor(x / distance));
    const auto row = static_cast<std::int64_t>(std::floor(y / distance));
    std::size_t best = seeds.size();
    for (std::int64_t dc = -1; dc <= 1; ++dc) {
      for (std::int64_t dr = -1; dr <= 1; ++dr) {
        const auto found = cells.find(cellKey(column + dc, row + dr));
        if (found == cells.end()) continue;
        for (const std::size_t index : found->second) {
          if (index < best && std::hypot(seeds[index].x - x, seeds[index].y - y) <= distance) best = index;
        }
      }
    }
    if (best < seeds.size()) {
      seeds[best].members.push_back(candidate.annotation);
    } else {
      seedOrder.emplace_back(candidate.identifier, seeds.size());
      cells[cellKey(column, row)].push_back(seeds.size());
      seeds.push_back(Seed{x, y, {candidate.annotation}});
    }
  }

  std::map<MemberKey, std::shared_ptr<ClusterAnnotation>> previous = std::move(byMembers_);
  byMembers_.clear();
  clusters_.clear();
  clusterOf_.clear();
  for (const auto& [identifier, index] : seedOrder) {
    Seed& seed = groups[identifier].first[index];
    if (seed.members.size() < 2) continue;
    MemberKey key;
    key.reserve(seed.members.size());
    for (const auto& member : seed.members) key.push_back(member.get());
    std::shared_ptr<ClusterAnnotation> cluster;
    if (const auto found = previous.find(key); found != previous.end()) {
      cluster = found->second;
      cluster->setMembers(std::move(seed.members));  // members may have moved
    } else {
      cluster = std::make_shared<ClusterAnnotation>(std::move(seed.members));
    }
    for (const Annotation* member : key) clusterOf_[member] = cluster.get();
    byMembers_.emplace(std::move(key), cluster);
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
