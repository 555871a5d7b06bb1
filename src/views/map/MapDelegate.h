#pragma once
// Keeps the map's annotations: a marker for every media file with GPS coordinates and one for every
// dropped pin. Hands the map view its marker views (files,
// clusters of files, pins) in the colours of the file selection and the current pin, and turns a
// choice made on the map into the file selection or the current pin.
//
// The readers reach it through its MapMarkerSink side from any thread: the changes of the lists and
// the map are handed to the main thread in call order (one hand-over for a burst of calls), a burst
// of new markers read from the store on the calling thread.
// Until the user or the program moves the map, it shows every file's marker whole as they arrive.
// Everything else runs on the main thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "views/map/Marker.h"
#include "views/map/MarkerHandOver.h"
#include "views/map/PinMarker.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewDelegate.h"
#include "readers/MapMarkerSink.h"

namespace pellora {

class DataModel;
class MapSelectionHost;

class MapDelegate : public platform::MapViewDelegate,
                    public MapMarkerSink,
                    public std::enable_shared_from_this<MapDelegate> {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Becomes the map view's delegate. A null model leaves the pins alone; a null host makes
  // choices of files and clusters on the map do nothing.
  MapDelegate(std::shared_ptr<platform::MapView> mapView, std::shared_ptr<DataModel> dataModel,
              MapSelectionHost* host = nullptr);
  ~MapDelegate() override;
  // Makes the map's one delegate and installs it where the readers find it.
  static std::shared_ptr<MapDelegate> makeInstalled(std::shared_ptr<platform::MapView> mapView,
                                                    std::shared_ptr<DataModel> dataModel, MapSelectionHost* host);

  const std::shared_ptr<platform::MapView> mapView;
  const std::vector<Marker>& markers() const { return markers_; }
  const std::vector<PinMarker>& pinMarkers() const { return pinMarkers_; }
  // True while the map wiring puts the file selection onto the map: choices are not acted on.
  bool isProgrammaticallySyncingSelection = false;
  // For tests: the time the guard after a cluster selection measures with.
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // MapMarkerSink.
  void addMarker(const std::shared_ptr<Node>& node) override;
  void removeMarker(const std::shared_ptr<Node>& node) override;
  void removeMarkers(std::vector<std::shared_ptr<Node>> nodes) override;
  void removeAllMediaFileMarkers() override;

  // Brings the pin markers in line with the model's pins.
  void syncPinAnnotations();
  // Recolours every cluster shown by how many of its files are selected, counted over the selected
  // files: the cost follows the selection and the clusters, not the markers on the map.
  void refreshClusterSelectionStates();
  // The pin colours; also for pin views the map wiring holds.
  void configurePinnedLocationAnnotation(const PinnedLocationAnnotation& annotation,
                                         platform::MarkerAnnotationView& view) const;

  // platform::MapViewDelegate.
  std::shared_ptr<platform::AnnotationView> viewForAnnotation(
      platform::MapView& map, const std::shared_ptr<platform::Annotation>& annotation) override;
  void didSelectAnnotationView(platform::MapView& map, platform::AnnotationView& view) override;
  void didDeselectAnnotationView(platform::MapView& map, platform::AnnotationView& view) override;

 private:
  enum class ClusterSelectionState { allSelected, partiallySelected, noneSelected };

  using PendingChange = MarkerHandOver::Change;

  // Runs the change now on the main thread (after those handed over earlier), else hands it over.
  void onMainThread(PendingChange change);
  void postHandOver();
  // Applies what other threads handed over; false when there was nothing.
  bool runPending();
  void apply(std::vector<PendingChange>& changes);
  void showMarkersUntilMoved();
  DataModel& model() const;
  bool isSelected(const Node& node) const;
  static ClusterSelectionState clusterSelectionState(std::size_t selectedMembers,
                                                    const platform::ClusterAnnotation& cluster);
  ClusterSelectionState clusterSelectionState(const platform::ClusterAnnotation& cluster) const;
  void configureMediaFileAnnotation(const MediaFileMapAnnotation& annotation, platform::MarkerAnnotationView& view) const;
  void configureClusterAnnotation(const platform::ClusterAnnotation& annotation,
                                  platform::MarkerAnnotationView& view) const;
  static void paintCluster(ClusterSelectionState state, platform::MarkerAnnotationView& view);
  void choosePin(std::int64_t pinIndex);
  void chooseCluster(const std::shared_ptr<platform::ClusterAnnotation>& cluster);
  void chooseFile(const std::shared_ptr<MediaFileMapAnnotation>& annotation, platform::AnnotationView& view);
  void dropMarker(const std::string& absolutePath);

  const std::shared_ptr<DataModel> dataModel;
  MapSelectionHost* const host;
  std::vector<Marker> markers_;
  // The map's region changes when it last showed the markers: any other change is a move.
  std::uint64_t regionChangesShown = 0;
  // The paths in markers_, each with its marker's annotation (null without one): most adds are of
  // new files, and the selected files find their markers here.
  absl::flat_hash_map<std::string, const MediaFileMapAnnotation*> markedPaths;
  std::vector<PinMarker> pinMarkers_;
  bool selectingNewPinMarker = false;  // the select-and-let-go that colours a new pin's marker
  std::optional<std::chrono::steady_clock::time_point> lastClusterSelectionTime;
  Clock clock_ = [] { return std::chrono::steady_clock::now(); };

  MarkerHandOver handOver{[this] { postHandOver(); }};
};

}  // namespace pellora
