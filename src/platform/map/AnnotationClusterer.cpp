#include "platform/map/AnnotationClusterer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pellora::platform {

namespace {
constexpr std::size_t none = static_cast<std::size_t>(-1);
}  // namespace

void AnnotationClusterer::update(const std::vector<Candidate>& candidates, double scale) {
  gatherSeeds(candidates, scale);
  matchPreviousClusters(candidates);

  // Seeds of two or more become clusters in seed order; a cluster of the same members keeps its
  // object and member list, only its place is renewed (members may have moved).
  std::vector<std::shared_ptr<ClusterAnnotation>> previous = std::move(clusters_);
  clusters_.clear();
  for (std::size_t index = 0; index < seeds_.size(); ++index) {
    Seed& seed = seeds_[index];
    if (seed.memberCount < 2) continue;
    const double count = static_cast<double>(seed.memberCount);
    const LocationCoordinate2D mean{seed.sum.latitude / count, seed.sum.longitude / count};
    seed.cluster = clusters_.size();
    if (seed.kept != none) {
      clusters_.push_back(std::move(previous[seed.kept]));
      clusters_.back()->coordinate_ = mean;
    } else {
      clusters_.push_back(std::shared_ptr<ClusterAnnotation>(new ClusterAnnotation({}, mean)));
      clusters_.back()->members_.reserve(seed.memberCount);
    }
  }
  clusterOfCandidate_.assign(candidates.size(), nullptr);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Seed& seed = seeds_[seedOf_[i]];
    if (seed.memberCount < 2) continue;
    ClusterAnnotation* cluster = clusters_[seed.cluster].get();
    clusterOfCandidate_[i] = cluster;
    if (seed.kept == none) cluster->members_.push_back(*candidates[i].annotation);
  }
  byFirstMember_.clear();
  byFirstMember_.reserve(clusters_.size());
  for (std::size_t index = 0; index < clusters_.size(); ++index) {
    byFirstMember_.emplace(clusters_[index]->members_.front().get(), index);
  }
}

// Seeds in order of creation, with each candidate's seed. Seeds are found by their cell: cells
// are twice the distance wide, so the seeds in reach of a point lie in the 2 x 2 cells nearest it.
// Each cell of a group leads to a chain of seeds that a few other cells may share, which costs
// only a few more distance checks.
void AnnotationClusterer::gatherSeeds(const std::vector<Candidate>& candidates, double scale) {
  identifiers_.clear();
  seeds_.clear();
  seedOf_.resize(candidates.size());
  const std::size_t chainCount = std::bit_ceil(std::max<std::size_t>(64, 2 * candidates.size()));
  chainShift_ = 64 - std::countr_zero(chainCount);
  chains_.assign(chainCount, none);
  std::size_t group = none;
  constexpr double reach = distance * distance;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& candidate = candidates[i];
    if (group == none || identifiers_[group] != candidate.identifier) {
      group = static_cast<std::size_t>(std::find(identifiers_.begin(), identifiers_.end(), candidate.identifier) -
                                       identifiers_.begin());
      if (group == identifiers_.size()) identifiers_.push_back(candidate.identifier);
    }
    const double x = candidate.world.x * scale;
    const double y = candidate.world.y * scale;
    const double cx = x / (2 * distance), cy = y / (2 * distance);
    const auto column = static_cast<std::int64_t>(std::floor(cx));
    const auto row = static_cast<std::int64_t>(std::floor(cy));
    const std::int64_t firstColumn = cx - static_cast<double>(column) < 0.5 ? column - 1 : column;
    const std::int64_t firstRow = cy - static_cast<double>(row) < 0.5 ? row - 1 : row;
    std::size_t best = none;
    for (std::int64_t c = firstColumn; c <= firstColumn + 1; ++c) {
      for (std::int64_t r = firstRow; r <= firstRow + 1; ++r) {
        for (std::size_t index = chainOf(c, r, group); index != none; index = seeds_[index].nextInChain) {
          const Seed& seed = seeds_[index];
          const double dx = seed.x - x, dy = seed.y - y;
          if (index < best && seed.group == group && dx * dx + dy * dy <= reach) best = index;
        }
      }
    }
    if (best == none) {
      best = seeds_.size();
      std::size_t& chain = chainOf(column, row, group);
      seeds_.push_back(Seed{x, y, group, chain, 0, {0, 0}, 0, none, none});
      chain = best;
    }
    Seed& seed = seeds_[best];
    ++seed.memberCount;
    seed.sum.latitude += candidate.coordinate.latitude;
    seed.sum.longitude += candidate.coordinate.longitude;
    seedOf_[i] = best;
  }
}

std::size_t& AnnotationClusterer::chainOf(std::int64_t column, std::int64_t row, std::size_t group) {
  std::uint64_t hash = static_cast<std::uint64_t>(column) * 0x9E3779B97F4A7C15ull;
  hash ^= static_cast<std::uint64_t>(row) + static_cast<std::uint64_t>(group) * 0x632BE59BD9B4E019ull;
  hash *= 0xC2B2AE3D27D4EB4Full;
  return chains_[hash >> chainShift_];
}

// A seed keeps the last update's cluster that began with its first member while the rest of its
// members follow in that cluster's order, and their number is the same.
void AnnotationClusterer::matchPreviousClusters(const std::vector<Candidate>& candidates) {
  if (byFirstMember_.empty()) return;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Seed& seed = seeds_[seedOf_[i]];
    if (seed.memberCount < 2) continue;
    const Annotation* annotation = candidates[i].annotation->get();
    if (seed.seen == 0) {
      const auto found = byFirstMember_.find(annotation);
      if (found != byFirstMember_.end() && clusters_[found->second]->members_.size() == seed.memberCount) {
        seed.kept = found->second;
      }
    } else if (seed.kept != none && clusters_[seed.kept]->members_[seed.seen].get() != annotation) {
      seed.kept = none;
    }
    ++seed.seen;
  }
}

}  // namespace pellora::platform
