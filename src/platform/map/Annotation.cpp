/*
 * Point annotations hold a coordinate, title and subtitle, and report each change to the map they
 * are on, saying whether they moved. A cluster stands at the mean of its members and is titled by
 * their count.
 */
#include "platform/map/Annotation.h"

#include "platform/map/MapView.h"

namespace pellora::platform {

PointAnnotation::PointAnnotation(LocationCoordinate2D coordinate, std::string title, std::string subtitle)
    : coordinate_(coordinate), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

void PointAnnotation::setCoordinate(LocationCoordinate2D coordinate) {
  coordinate_ = coordinate;
  // Only a coordinate change reports a move; title changes pass false.
  changed(true);
}

void PointAnnotation::setTitle(std::string title) {
  title_ = std::move(title);
  changed(false);
}

void PointAnnotation::setSubtitle(std::string subtitle) {
  subtitle_ = std::move(subtitle);
  changed(false);
}

void PointAnnotation::changed(bool moved) {
  // An annotation on no map reports nothing.
  if (map_ != nullptr) map_->annotationDidChange(*this, moved);
}

// The mean of the members, longitudes taken as they are (members never cluster across 180).
ClusterAnnotation::ClusterAnnotation(std::vector<std::shared_ptr<Annotation>> members) : members_(std::move(members)) {
  double latitude = 0;
  double longitude = 0;
  for (const auto& member : members_) {
    latitude += member->coordinate().latitude;
    longitude += member->coordinate().longitude;
  }
  // With no members the divisor is 1, so the cluster stands at latitude 0, longitude 0.
  const double count = members_.empty() ? 1 : static_cast<double>(members_.size());
  coordinate_ = {latitude / count, longitude / count};
}

std::string ClusterAnnotation::title() const { return std::to_string(members_.size()) + " items"; }

}  // namespace pellora::platform
