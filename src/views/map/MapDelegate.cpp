/*
 * Readers call the MapMarkerSink side from any thread, and each call becomes a PendingChange:
 * either a NewMarker or a closure. onMainThread applies a change at once when it is on the main
 * thread, after any changes handed over before it. On other threads it adds the change to
 * handOver, which was built to call postHandOver. apply() keeps markers_ and markedPaths in step,
 * adds new annotations in batches and fits the map to the markers until the map is moved. On the
 * map side, viewForAnnotation colours pin, cluster and file views from the model's selection and
 * current pin. didSelectAnnotationView turns a choice into the current pin, a zoom or a file
 * selection, and refreshClusterSelectionStates recolours the clusters afterwards.
 */
#include "views/map/MapDelegate.h"

#include <algorithm>
#include <cmath>

#include <absl/container/flat_hash_set.h>

#include "views/map/MapSelectionHost.h"
#include "location/DataModel.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "readers/MapViewDelegateRegistry.h"

namespace pellora {
namespace {
using platform::Annotation;
using platform::AnnotationView;
using platform::ClusterAnnotation;
using platform::Color;
using platform::FeatureVisibility;
using platform::MarkerAnnotationView;

// Both the reuse identifier of cluster views and the clustering identifier set on file views. Pin
// views set none, so only file markers cluster.
constexpr const char* clusterIdentifier = "MediaCluster";

// A reused view of the identifier, else a new one; either shows the annotation.
std::shared_ptr<MarkerAnnotationView> markerView(platform::MapView& map, const std::shared_ptr<Annotation>& annotation,
                                                 const char* identifier) {
  auto view = std::dynamic_pointer_cast<MarkerAnnotationView>(map.dequeueReusableAnnotationView(identifier));
  if (!view) view = std::make_shared<MarkerAnnotationView>(annotation, identifier);
  // A dequeued view still holds its previous annotation, so the annotation is set on every view,
  // new or reused.
  view->setAnnotation(annotation);
  view->setGlyphTintColor(Color::white());
  return view;
}
}  // namespace

MapDelegate::MapDelegate(std::shared_ptr<platform::MapView> mapView, std::shared_ptr<DataModel> dataModel,
                         MapSelectionHost* host)
    : mapView(std::move(mapView)), dataModel(std::move(dataModel)), host(host) {
  // Set in the constructor, so the map calls this delegate from the moment it exists.
  this->mapView->setDelegate(this);
}

MapDelegate::~MapDelegate() {
  // Cleared only if the map still points here, so a delegate installed later on the same map keeps
  // its place.
  if (mapView->delegate() == this) mapView->setDelegate(nullptr);
}

std::shared_ptr<MapDelegate> MapDelegate::makeInstalled(std::shared_ptr<platform::MapView> mapView,
                                                       std::shared_ptr<DataModel> dataModel, MapSelectionHost* host) {
  // Made through make_shared because postHandOver and syncPinAnnotations use weak_from_this, which
  // needs a shared owner.
  auto delegate = std::make_shared<MapDelegate>(std::move(mapView), std::move(dataModel), host);
  MapViewDelegateRegistry::install(delegate);
  return delegate;
}

// Hand-over -----------------------------------------------------------------------------------------

void MapDelegate::onMainThread(PendingChange change) {
  if (platform::MainQueue::isMainThread()) {
    // takeAllWith puts this change after those already handed over, so changes keep call order
    // even when some were made off the main thread.
    auto changes = handOver.takeAllWith(std::move(change));
    apply(changes);
    return;
  }
  handOver.add(std::move(change));
}

// Waking the main thread costs the caller a system call. While a burst of changes comes in, the
// main thread queues the next hand-over itself after each one that found work, and the callers
// only add to the list; the hand-over that finds nothing ends it.
void MapDelegate::postHandOver() {
  platform::MainQueue::async([weak = weak_from_this()] {
    // A delegate that has gone away ends the chain without touching anything.
    const auto self = weak.lock();
    if (self && self->runPending()) self->postHandOver();
  });
}

bool MapDelegate::runPending() {
  auto changes = handOver.take();
  if (changes.empty()) return false;
  apply(changes);
  return true;
}

// In call order; the annotations of a run of new markers go onto the map in one call.
void MapDelegate::apply(std::vector<PendingChange>& changes) {
  // `adding` collects one run of new annotations. `added` records whether any reached the map,
  // which decides whether the map is fitted afterwards.
  std::vector<std::shared_ptr<Annotation>> adding;
  bool added = false;
  const auto flush = [&] {
    if (adding.empty()) return;
    mapView->addAnnotations(adding);
    adding.clear();
    added = true;
  };
  for (PendingChange& change : changes) {
    if (auto* newMarker = std::get_if<MarkerHandOver::NewMarker>(&change)) {
      // Its file left the list after the read began: its removal has gone by or is on its way.
      if (newMarker->node->isWithdrawn()) continue;
      Marker marker(std::move(newMarker->node), newMarker->coordinate);
      const std::string& path = marker.node->absolutePath;
      // Each path keeps one marker. If a path is added twice in one burst, the first annotation is
      // flushed onto the map and then dropped, and the second takes its place.
      if (markedPaths.contains(path)) {
        flush();  // the marker it replaces may be among them
        dropMarker(path);
      }
      // The raw pointer lives as long as the marker in markers_ owns its annotation. It is null
      // for a marker without one.
      markedPaths[path] = marker.pointAnnotation.get();
      if (marker.pointAnnotation) adding.push_back(marker.pointAnnotation);
      markers_.push_back(std::move(marker));
    } else {
      // Adds queued before a closure reach the map first, so a removal in the closure sees them
      // there.
      flush();
      std::get<std::function<void()>>(change)();
    }
  }
  flush();
  // A burst of removals alone does not fit the map again.
  if (added) showMarkersUntilMoved();
}

// Until the user or the program moves the map, it shows every file's marker whole as they arrive.
void MapDelegate::showMarkersUntilMoved() {
  // A count that differs from the one recorded at the last fit means something else moved the map,
  // so fitting stops for good.
  if (mapView->regionChangeCount() != regionChangesShown) return;
  std::vector<std::shared_ptr<Annotation>> shown;
  for (const Marker& marker : markers_) {
    if (marker.pointAnnotation) shown.push_back(marker.pointAnnotation);
  }
  mapView->showAnnotations(shown, false);
  // The count is read after the fit, so a change the fit itself has counted by then is not taken
  // for a move.
  regionChangesShown = mapView->regionChangeCount();
}

// Markers of files ----------------------------------------------------------------------------------

void MapDelegate::dropMarker(const std::string& absolutePath) {
  // A path with no marker returns without scanning markers_.
  if (!markedPaths.contains(absolutePath)) return;
  // Several markers for a path should not be; the last one counts.
  const auto found = std::find_if(markers_.rbegin(), markers_.rend(),
                                  [&](const Marker& marker) { return marker.node->absolutePath == absolutePath; });
  if (found == markers_.rend()) return;
  if (found->pointAnnotation) mapView->removeAnnotation(found->pointAnnotation);
  // std::next(found).base() is the forward iterator of the element the reverse iterator points at.
  markers_.erase(std::next(found).base());
  const auto remaining = std::find_if(markers_.rbegin(), markers_.rend(),
                                      [&](const Marker& marker) { return marker.node->absolutePath == absolutePath; });
  // If another marker of the path remains, markedPaths points at its annotation; otherwise the
  // path is forgotten.
  if (remaining == markers_.rend()) {
    markedPaths.erase(absolutePath);
  } else {
    markedPaths[absolutePath] = remaining->pointAnnotation.get();
  }
}

void MapDelegate::addMarker(const std::shared_ptr<Node>& node) {
  // Goes through the hand-over like a read marker, so it reaches the map in call order with
  // removals.
  onMainThread(MarkerHandOver::NewMarker{node, std::nullopt, false});
}

void MapDelegate::removeMarker(const std::shared_ptr<Node>& node) {
  // A closure rather than a direct call, so the removal runs after every add handed over before
  // it.
  onMainThread(std::function<void()>([this, node] { dropMarker(node->absolutePath); }));
}

void MapDelegate::removeMarkers(std::vector<std::shared_ptr<Node>> nodes) {
  onMainThread(std::function<void()>([this, nodes = std::move(nodes)] {
    // The views point into the nodes captured by the closure, which live as long as the closure
    // does.
    absl::flat_hash_set<std::string_view> paths;
    for (const auto& node : nodes) {
      // Paths with no marker are skipped, and a node listed twice counts once.
      if (markedPaths.contains(node->absolutePath)) paths.insert(node->absolutePath);
    }
    if (paths.empty()) return;
    std::vector<std::shared_ptr<Annotation>> annotations;
    // One pass over markers_ takes out every marker of the chosen paths, duplicates included.
    std::erase_if(markers_, [&](const Marker& marker) {
      if (!paths.contains(marker.node->absolutePath)) return false;
      if (marker.pointAnnotation) annotations.push_back(marker.pointAnnotation);
      return true;
    });
    for (const auto path : paths) markedPaths.erase(std::string(path));
    // Every annotation goes off the map in one call.
    mapView->removeAnnotations(annotations);
  }));
}

void MapDelegate::removeAllMediaFileMarkers() {
  onMainThread(std::function<void()>([this] {
    std::vector<std::shared_ptr<Annotation>> files;
    // Files are picked out of the map's annotations by type, so pins and clusters stay.
    for (const auto& annotation : mapView->annotations()) {
      if (std::dynamic_pointer_cast<MediaFileMapAnnotation>(annotation)) files.push_back(annotation);
    }
    mapView->removeAnnotations(files);
    markers_.clear();
    markedPaths.clear();
  }));
}

// Pins ----------------------------------------------------------------------------------------------

void MapDelegate::syncPinAnnotations() {
  // Without a model the pin markers are left as they are.
  if (!dataModel) return;
  const auto pins = dataModel->pins->value();
  const auto count = static_cast<std::int64_t>(pins.size());
  // With three pins, markers of index 3 or more belong to pins that are gone.
  const auto beyond = [count](const PinMarker& marker) { return marker.pinIndex >= count; };
  // Taken off the map before they leave pinMarkers_, while their annotations are still at hand.
  for (const auto& marker : pinMarkers_) {
    if (beyond(marker)) mapView->removeAnnotation(marker.pointAnnotation);
  }
  std::erase_if(pinMarkers_, beyond);
  for (std::int64_t index = 0; index < count; ++index) {
    const Pin& pin = pins[static_cast<std::size_t>(index)];
    const auto existing = std::find_if(pinMarkers_.begin(), pinMarkers_.end(),
                                       [index](const PinMarker& marker) { return marker.pinIndex == index; });
    // A pin that already has a marker is updated in place, keeping its annotation and its
    // selection state.
    if (existing != pinMarkers_.end()) {
      existing->pointAnnotation->setCoordinate({pin.latitude, pin.longitude});
      existing->pointAnnotation->setTitle(pin.name);
      continue;
    }
    pinMarkers_.emplace_back(pin, index);
    const auto annotation = pinMarkers_.back().pointAnnotation;
    mapView->addAnnotation(annotation);
    // Selecting and letting go once gives the new marker its colours through the callbacks. It
    // chooses nothing: the pin may not be the current one (made while a later drop awaits its
    // place, or stepped past since), and the current pin stays what the panel shows.
    platform::MainQueue::async([weak = weak_from_this(), annotation] {
      const auto self = weak.lock();
      if (!self) return;
      // The flag makes didSelectAnnotationView skip choosePin for this select.
      self->selectingNewPinMarker = true;
      self->mapView->selectAnnotation(annotation, false);
      self->mapView->deselectAnnotation(annotation, false);
      self->selectingNewPinMarker = false;
    });
  }
}

// Colours -------------------------------------------------------------------------------------------

DataModel& MapDelegate::model() const {
  // Callers that can run without a model check dataModel themselves first.
  if (!dataModel) platform::fatal("MapDelegate: no data model");
  return *dataModel;
}

// By absolute path, the file's identity: the padded sort path is the same for "IMG1" and "IMG01".
bool MapDelegate::isSelected(const Node& node) const { return model().isSelected(node); }

// Every member of a cluster is a file's marker: only they carry the clustering identifier.
MapDelegate::ClusterSelectionState MapDelegate::clusterSelectionState(std::size_t selectedMembers,
                                                                      const ClusterAnnotation& cluster) {
  if (selectedMembers == 0) return ClusterSelectionState::noneSelected;
  // For example, 0 of 5 selected is none, 3 of 5 is partial and 5 of 5 is all.
  return selectedMembers >= cluster.memberAnnotations().size() ? ClusterSelectionState::allSelected
                                                               : ClusterSelectionState::partiallySelected;
}

MapDelegate::ClusterSelectionState MapDelegate::clusterSelectionState(const ClusterAnnotation& cluster) const {
  std::size_t selected = 0;
  for (const auto& member : cluster.memberAnnotations()) {
    const auto* file = dynamic_cast<const MediaFileMapAnnotation*>(member.get());
    // Members that are not file annotations are not counted.
    if (file != nullptr && isSelected(*file->node)) ++selected;
  }
  return clusterSelectionState(selected, cluster);
}

void MapDelegate::configureMediaFileAnnotation(const MediaFileMapAnnotation& annotation,
                                               MarkerAnnotationView& view) const {
  view.setGlyphSymbolName("photo");
  view.setGlyphTintColor(Color::white());
  view.setTitleVisibility(FeatureVisibility::visible);
  view.setSubtitleVisibility(FeatureVisibility::adaptive);
  // The clustering identifier is what lets the map merge file markers into clusters.
  view.setClusteringIdentifier(clusterIdentifier);
  // Selected files are blue, all others gray.
  view.setMarkerTintColor(isSelected(*annotation.node) ? Color::systemBlueColor() : Color::grayColor());
}

void MapDelegate::configureClusterAnnotation(const ClusterAnnotation& annotation, MarkerAnnotationView& view) const {
  paintCluster(clusterSelectionState(annotation), view);
}

void MapDelegate::paintCluster(ClusterSelectionState state, MarkerAnnotationView& view) {
  view.setGlyphSymbolName("photo.stack");
  view.setGlyphTintColor(Color::white());
  switch (state) {
    case ClusterSelectionState::allSelected: view.setMarkerTintColor(Color::systemBlueColor()); break;
    case ClusterSelectionState::partiallySelected: view.setMarkerTintColor(Color::systemOrangeColor()); break;
    case ClusterSelectionState::noneSelected: view.setMarkerTintColor(Color::systemGrayColor()); break;
  }
}

void MapDelegate::configurePinnedLocationAnnotation(const PinnedLocationAnnotation& annotation,
                                                    MarkerAnnotationView& view) const {
  // Without a model, a reused view keeps whatever it showed before.
  if (!dataModel) return;
  view.setGlyphSymbolName("mappin.circle.fill");
  view.setGlyphTintColor(Color::white());
  view.setTitleVisibility(FeatureVisibility::visible);
  view.setSubtitleVisibility(FeatureVisibility::adaptive);
  view.setClusteringIdentifier(std::nullopt);
  // The current pin is green, every other pin orange.
  const bool current = annotation.pinIndex == dataModel->currentPinIndex->value();
  view.setMarkerTintColor(current ? Color::systemGreenColor() : Color::systemOrangeColor());
}

void MapDelegate::refreshClusterSelectionStates() {
  const auto clusters = mapView->clusterAnnotations();
  if (clusters.empty()) return;
  // The selected files that lie in a cluster, counted per cluster; each file once (by its path).
  absl::flat_hash_map<const ClusterAnnotation*, std::size_t> selectedMembers;
  // Each selected path is looked up in markedPaths. For example, two selected files under cluster
  // A and one without a marker give A a count of 2. Clusters that hold no selected file get 0 and
  // are painted as none selected.
  for (const std::string_view path : model().selectedNodes->paths()) {
    // The lookup uses absl::string_view, so no std::string is built per path.
    const auto marked = markedPaths.find(absl::string_view(path.data(), path.size()));
    if (marked == markedPaths.end() || marked->second == nullptr) continue;
    if (const auto* cluster = mapView->clusterHolding(*marked->second)) ++selectedMembers[cluster];
  }
  for (const auto& cluster : clusters) {
    auto* view = dynamic_cast<MarkerAnnotationView*>(mapView->viewForAnnotation(*cluster));
    // Clusters without a view get their colours from viewForAnnotation when they are given one.
    if (view == nullptr) continue;
    const auto counted = selectedMembers.find(cluster.get());
    paintCluster(clusterSelectionState(counted == selectedMembers.end() ? 0 : counted->second, *cluster), *view);
  }
}

std::shared_ptr<AnnotationView> MapDelegate::viewForAnnotation(platform::MapView& map,
                                                               const std::shared_ptr<Annotation>& annotation) {
  // Pins are checked first, then clusters, then files, each with its own reuse identifier so views
  // are reused only within their kind.
  if (const auto* pin = dynamic_cast<const PinnedLocationAnnotation*>(annotation.get())) {
    auto view = markerView(map, annotation, "PinnedLocation");
    configurePinnedLocationAnnotation(*pin, *view);
    return view;
  }
  if (const auto* cluster = dynamic_cast<const ClusterAnnotation*>(annotation.get())) {
    auto view = markerView(map, annotation, clusterIdentifier);
    configureClusterAnnotation(*cluster, *view);
    return view;
  }
  if (const auto* file = dynamic_cast<const MediaFileMapAnnotation*>(annotation.get())) {
    auto view = markerView(map, annotation, "MediaMarker");
    configureMediaFileAnnotation(*file, *view);
    return view;
  }
  return nullptr;  // the map's standard marker
}

// Choosing on the map --------------------------------------------------------------------------------

void MapDelegate::didSelectAnnotationView(platform::MapView&, AnnotationView& view) {
  const auto annotation = view.annotation();
  if (const auto pin = std::dynamic_pointer_cast<PinnedLocationAnnotation>(annotation)) {
    // Pin choices do not depend on a host and are only skipped during the colouring select.
    if (!selectingNewPinMarker) choosePin(pin->pinIndex);
    return;
  }
  // A missing host, a host that does not take choices, and a selection being synced by the program
  // all leave file and cluster choices unacted.
  if (host == nullptr || !host->acceptsFileChoicesOnMap() || isProgrammaticallySyncingSelection) return;
  if (const auto cluster = std::dynamic_pointer_cast<ClusterAnnotation>(annotation)) {
    chooseCluster(cluster);
  } else if (const auto file = std::dynamic_pointer_cast<MediaFileMapAnnotation>(annotation)) {
    chooseFile(file, view);
  }
}

// The panel shows the current pin, so a pin chosen on the map is shown there, as one stepped to
// is; choosing the current pin again leaves a coordinate picked since where it is.
void MapDelegate::choosePin(std::int64_t pinIndex) {
  DataModel& data = model();
  const bool moved = data.currentPinIndex->value() != pinIndex;
  // The index is always set; the panel is only redrawn when it changed.
  data.currentPinIndex->setValue(pinIndex);
  if (moved) data.updateCurrentPinDisplay();
}

void MapDelegate::chooseCluster(const std::shared_ptr<ClusterAnnotation>& cluster) {
  // The bounds start inverted, so the first member sets all four.
  double minLatitude = 90, maxLatitude = -90, minLongitude = 180, maxLongitude = -180;
  for (const auto& member : cluster->memberAnnotations()) {
    const auto coordinate = member->coordinate();
    minLatitude = std::min(minLatitude, coordinate.latitude);
    maxLatitude = std::max(maxLatitude, coordinate.latitude);
    minLongitude = std::min(minLongitude, coordinate.longitude);
    maxLongitude = std::max(maxLongitude, coordinate.longitude);
  }
  const double latitudeExtent = maxLatitude - minLatitude;
  const double longitudeExtent = maxLongitude - minLongitude;
  // Members within 0.0001 degrees on both axes are taken as one place and selected together. Wider
  // clusters are zoomed into instead.
  if (latitudeExtent < 0.0001 && longitudeExtent < 0.0001) {
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& member : cluster->memberAnnotations()) {
      if (const auto* file = dynamic_cast<const MediaFileMapAnnotation*>(member.get())) nodes.push_back(file->node);
    }
    // Files withdrawn from the list are left out of the new selection.
    model().selectedNodes->setValue(withoutWithdrawn(std::move(nodes)));
    host->selectRowsAccordingToCurrentSelectionVariables();
    // Starts the 500 ms window in which chooseFile ignores file choices.
    lastClusterSelectionTime = clock_();
    refreshClusterSelectionStates();
  } else {
    // Members spread over most of the world would ask for more than the whole world.
    platform::CoordinateRegion region;
    region.center = {(minLatitude + maxLatitude) / 2, (minLongitude + maxLongitude) / 2};
    // A latitude extent of 0.2 gives a span of 0.3. An extent of 150 would give 225, so it is held
    // at 180.
    region.span = {std::min(latitudeExtent * 1.5, 180.0), std::min(longitudeExtent * 1.5, 360.0)};
    mapView->setRegion(region, true);
  }
  // Deselected so that choosing the same cluster again calls didSelectAnnotationView again.
  mapView->deselectAnnotation(cluster, false);
}

void MapDelegate::chooseFile(const std::shared_ptr<MediaFileMapAnnotation>& annotation, AnnotationView& view) {
  // A file chosen, for example, 300 ms after a cluster selection is deselected and ignored,
  // leaving the cluster's selection in place.
  if (lastClusterSelectionTime && clock_() - *lastClusterSelectionTime < std::chrono::milliseconds(500)) {
    platform::debugLog("MapDelegate: Ignoring individual annotation selection immediately after cluster selection");
    mapView->deselectAnnotation(annotation, false);
    return;
  }
  // The selection becomes this one file, and the view is recoloured at once rather than waiting
  // for the map to ask.
  model().selectedNodes->setValue(withoutWithdrawn({annotation->node}));
  host->selectRowsAccordingToCurrentSelectionVariables();
  if (auto* marker = dynamic_cast<MarkerAnnotationView*>(&view)) configureMediaFileAnnotation(*annotation, *marker);
  refreshClusterSelectionStates();
}

void MapDelegate::didDeselectAnnotationView(platform::MapView&, AnnotationView& view) {
  const auto file = std::dynamic_pointer_cast<MediaFileMapAnnotation>(view.annotation());
  auto* marker = dynamic_cast<MarkerAnnotationView*>(&view);
  // Recolours from the current selection, so a file that is still selected stays blue after the
  // map deselects its view.
  if (file && marker != nullptr) configureMediaFileAnnotation(*file, *marker);
}

}  // namespace pellora
