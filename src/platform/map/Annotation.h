#pragma once
// What a map shows markers for: annotations with a coordinate, a title and a subtitle. The map
// keeps them as shared pointers, and identity is what tells them apart. Point annotations tell
// the map they are on when they change; cluster annotations are made by the map itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/geo/LocationCoordinate2D.h"

namespace pellora::platform {

class MapView;

class Annotation {
 public:
  virtual ~Annotation() = default;
  virtual LocationCoordinate2D coordinate() const = 0;
  virtual std::string title() const { return {}; }
  virtual std::string subtitle() const { return {}; }
};

class PointAnnotation : public Annotation {
 public:
  PointAnnotation() = default;
  explicit PointAnnotation(LocationCoordinate2D coordinate, std::string title = {}, std::string subtitle = {});

  LocationCoordinate2D coordinate() const override { return coordinate_; }
  std::string title() const override { return title_; }
  std::string subtitle() const override { return subtitle_; }
  void setCoordinate(LocationCoordinate2D coordinate);
  void setTitle(std::string title);
  void setSubtitle(std::string subtitle);

 private:
  friend class MapView;
  void changed(bool moved);

  LocationCoordinate2D coordinate_;
  std::string title_;
  std::string subtitle_;
  MapView* map_ = nullptr;  // the map it is on, set and cleared by the map
};

// A group of annotations that the map shows as one marker.
class ClusterAnnotation final : public Annotation {
 public:
  explicit ClusterAnnotation(std::vector<std::shared_ptr<Annotation>> members);

  LocationCoordinate2D coordinate() const override { return coordinate_; }
  // "N items".
  std::string title() const override;
  // In the order they were added to the map.
  const std::vector<std::shared_ptr<Annotation>>& memberAnnotations() const { return members_; }

 private:
  friend class AnnotationClusterer;
  ClusterAnnotation(std::vector<std::shared_ptr<Annotation>> members, LocationCoordinate2D coordinate)
      : members_(std::move(members)), coordinate_(coordinate) {}

  std::vector<std::shared_ptr<Annotation>> members_;
  LocationCoordinate2D coordinate_;
};

}  // namespace pellora::platform
