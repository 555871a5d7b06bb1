#pragma once
// Gathers annotations that share a clustering identifier and lie close together at the map's
// scale into clusters. Deterministic: in insertion order, each annotation joins the earliest
// seed whose first member lies within `distance` points, else it starts a seed; seeds of two or
// more become clusters. A cluster whose members are unchanged keeps its object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "platform/map/Annotation.h"
#include "platform/map/Mercator.h"

namespace pellora::platform {

class AnnotationClusterer {
 public:
  // Borrowed from the caller for the length of update().
  struct Candidate {
    const std::shared_ptr<Annotation>* annotation;
    const std::string* identifier;  // the same address for the same identifier
    mercator::WorldPoint world;     // unwrapped
    LocationCoordinate2D coordinate;
  };

  static constexpr double distance = 32;

  // Recomputes the clusters of the candidates (in insertion order) at `scale` points per world unit.
  void update(const std::vector<Candidate>& candidates, double scale);
  // In the order of their first members.
  const std::vector<std::shared_ptr<ClusterAnnotation>>& clusters() const { return clusters_; }
  // The cluster holding the last update's candidate at `index`, or null.
  ClusterAnnotation* clusterOfCandidate(std::size_t index) const { return clusterOfCandidate_[index]; }

 private:
  struct Seed {
    double x;
    double y;
    std::size_t group;               // of its clustering identifier
    std::size_t nextInChain;         // the next seed found through the same chain, or none
    std::size_t memberCount = 0;
    LocationCoordinate2D sum{0, 0};  // of the members' coordinates
    std::size_t seen = 0;            // members met so far while matching
    std::size_t kept;                // the last update's cluster with the same members, or none
    std::size_t cluster;             // its index in clusters(), or none
  };

  void gatherSeeds(const std::vector<Candidate>& candidates, double scale);
  void matchPreviousClusters(const std::vector<Candidate>& candidates);
  std::size_t& chainOf(std::int64_t column, std::int64_t row, std::size_t group);

  std::vector<std::shared_ptr<ClusterAnnotation>> clusters_;
  std::vector<ClusterAnnotation*> clusterOfCandidate_;
  // Scratch of one update, kept to spare the allocations of the next.
  std::vector<const std::string*> identifiers_;
  std::vector<std::size_t> chains_;  // the last seed of each chain, by cell and group
  int chainShift_ = 0;
  std::vector<Seed> seeds_;
  std::vector<std::size_t> seedOf_;
  absl::flat_hash_map<const Annotation*, std::size_t> byFirstMember_;  // index in clusters_
};

}  // namespace pellora::platform
