#pragma once
// What the owner of a map view is told and asked: views for annotations, selection changes,
// and the pointer, wheel and pinch events over the map (the wheel and pinch zoom the map unless
// the owner takes them).
#include <memory>

namespace pellora::platform {

class Annotation;
class AnnotationView;
class MapView;
struct Event;

class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  // The view for an annotation or a cluster; null gives the map's default marker.
  virtual std::shared_ptr<AnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) {
    return nullptr;
  }
  // Also for selections made by the program; only for annotations that have a view.
  virtual void didSelectAnnotationView(MapView&, AnnotationView&) {}
  virtual void didDeselectAnnotationView(MapView&, AnnotationView&) {}
  // A mouse press, drag, release, wheel or pinch event over the map; true when the owner took it.
  // Otherwise the wheel and a pinch zoom the map and the others pass on to the map's superview.
  virtual bool mapViewEvent(MapView&, const Event&) { return false; }
};

}  // namespace pellora::platform
