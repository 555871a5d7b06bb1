#pragma once
// Gathers annotations that share a clustering identifier and lie close together at the map's
// scale into clusters. Deterministic: in insertion order, each annotation joins the earliest
// seed whose first member lies within `distance` points, else it starts a seed; seeds of two or
// more become clusters. A cluster whose members are unchanged keeps its object.
#include <memory>
#include <string>

#include <absl/container/flat_hash_map.h>
#include <vector>

#include "platform/map/Annotation.h"
#include "platform/map/Mercator.h"

namespace pellora::platform {

class AnnotationClusterer {
 public:
  // Borrowed from the caller for the length of update().
  struct Candidate {
    const std::shared_ptr<Annotation>* annotation;
    const std::string* identifier;
    mercator::WorldPoint world;  // unwrapped
    LocationCoordinate2D coordinate;
  };

  static constexpr double distance = 32;

  // Recomputes the clusters of the candidates (in insertion order) at `scale` points per world unit.
  void update(const std::vector<Candidate>& candidates, double scale);
  // In the order of their first members.
  const std::vector<std::shared_ptr<ClusterAnnotation>>& clusters() const { return clusters_; }
  // The cluster holding the annotation, or null.
  ClusterAnnotation* clusterOf(const Annotation* annotation) const;
  void clear();

 private:
  using MemberKey = std::vector<const Annotation*>;
  std::vector<std::shared_ptr<ClusterAnnotation>> clusters_;
  absl::flat_hash_map<MemberKey, std::shared_ptr<ClusterAnnotation>> byMembers_;
  absl::flat_hash_map<const Annotation*, ClusterAnnotation*> clusterOf_;
};

}  // namespace pellora::platform
