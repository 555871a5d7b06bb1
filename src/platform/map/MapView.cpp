#include "platform/map/MapView.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include <absl/container/flat_hash_set.h>

#include "platform/core/MainQueue.h"
#include "platform/core/RepeatingTimer.h"
#include "platform/map/BaseMapData.h"
#include "platform/map/BaseMapPainter.h"
#include "platform/map/MapDecorations.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
bool animationsOn = true;
constexpr double animationSeconds = 0.25;
// Around places shown whole: a selected marker's height above, as much below for its title and
// the controls along the map's bottom edge, half a title's width beside.
constexpr MapCamera::Room annotationRoom{56, 56, 60};
// The nearest a region of shown places comes, in degrees each way: files taken at one place show
// with the coast, borders and towns around it, since the base map holds no streets.
constexpr double fitClosestSpan = 1.0;
}  // namespace

MapView::MapView(const Rect& frame) : View(frame) { preloadBaseMapData(); }

MapView::~MapView() {
  if (animationTimer_) animationTimer_->invalidate();
  for (Entry& entry : entries_) {
    if (auto* point = dynamic_cast<PointAnnotation*>(entry.annotation.get())) point->map_ = nullptr;
    if (entry.view) entry.view->map_ = nullptr;
  }
  for (auto& [annotation, view] : clusterViews_) view->map_ = nullptr;
}

void MapView::setDelegate(MapViewDelegate* delegate) {
  delegate_ = delegate;
  dropAllViews();
}

void MapView::setAnimationsEnabled(bool enabled) { animationsOn = enabled; }
bool MapView::animationsEnabled() { return animationsOn; }

// ---- Region

void MapView::syncSize() const {
  const Size size = bounds().size;
  if (camera_.viewSize() != size) {
    camera_.setViewSize(size);
    if (!shownPoints_.empty()) camera_.showWorldPoints(shownPoints_, shownRoom(), fitClosestSpan);
  }
}

void MapView::showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, bool animated) {
  std::vector<mercator::WorldPoint> points;
  for (const auto& annotation : annotations) {
    if (annotation && isValidCoordinate(annotation->coordinate())) points.push_back(mercator::project(annotation->coordinate()));
  }
  if (points.empty()) return;
  syncSize();
  cameraWillChange(animated);
  shownPoints_ = std::move(points);
  camera_.showWorldPoints(shownPoints_, shownRoom(), fitClosestSpan);
  setNeedsDisplay(true);
}

void MapView::setCovers(const MapCovers& covers) {
  if (covers_ == covers) return;
  covers_ = covers;
  if (!shownPoints_.empty() && camera_.viewSize().width > 0) camera_.showWorldPoints(shownPoints_, shownRoom(), fitClosestSpan);
  setNeedsDisplay(true);
}

std::vector<Rect> MapView::furnitureFrames() const {
  syncSize();
  return platform::furnitureFrames(camera_, covers_);
}

// The room above starts below what covers the map's top edge: the controls laid over it and the
// data credit; the room below grows by as much as the scale bar is raised over the controls there.
MapCamera::Room MapView::shownRoom() const {
  MapCamera::Room room = annotationRoom;
  if (camera_.viewSize().height <= 0) {
    room.above += covers_.topLeft.height;
    return room;
  }
  const std::vector<Rect> furniture = platform::furnitureFrames(camera_, covers_);
  room.above += std::max(covers_.topLeft.height, camera_.viewSize().height - furniture.front().minY());
  room.below += furniture.back().minY() - platform::furnitureFrames(camera_, {}).back().minY();
  return room;
}

CoordinateRegion MapView::region() const {
  syncSize();
  return camera_.region();
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
  syncSize();
  const std::optional<CoordinateRegion> clean = MapCamera::sanitized(region);
  if (!clean) return;
  cameraWillChange(animated);
  camera_.setRegion(*clean);
  lastRequested_ = clean;
  setNeedsDisplay(true);
}

LocationCoordinate2D MapView::centerCoordinate() const {
  syncSize();
  return camera_.centerCoordinate();
}

void MapView::setCenterCoordinate(const LocationCoordinate2D& center, bool animated) {
  syncSize();
  if (!isValidCoordinate(center)) return;
  cameraWillChange(animated);
  camera_.setCenterCoordinate(center);
  setNeedsDisplay(true);
}

Point MapView::convertCoordinateToPoint(const LocationCoordinate2D& coordinate, const View* toView) const {
  syncSize();
  Point point = camera_.pointForCoordinate(coordinate);
  point.x += bounds().origin.x;
  point.y += bounds().origin.y;
  return convertPointToView(point, toView);
}

LocationCoordinate2D MapView::convertPointToCoordinate(Point point, const View* fromView) const {
  syncSize();
  Point own = convertPointFromView(point, fromView);
  own.x -= bounds().origin.x;
  own.y -= bounds().origin.y;
  return camera_.coordinateForPoint(own);
}

// The drawn camera eases from where it was towards the model's for a quarter of a second.
void MapView::cameraWillChange(bool animated) {
  ++regionChanges_;
  shownPoints_.clear();
  if (!animated || !animationsOn || window() == nullptr) {
    animation_.reset();
    return;
  }
  const MapCamera shown = displayedCamera();
  animation_ = Animation{shown.center(), shown.scale(), std::chrono::steady_clock::now()};
  if (animationTimer_ && animationTimer_->isValid()) return;
  std::weak_ptr<View> weak = weak_from_this();
  animationTimer_ = RepeatingTimer::schedule(1.0 / 60, true, [weak](RepeatingTimer& timer) {
    auto view = std::static_pointer_cast<MapView>(weak.lock());
    if (!view || !view->animation_) {
      timer.invalidate();
      return;
    }
    view->setNeedsDisplay(true);
  });
}

MapCamera MapView::displayedCamera() const {
  if (!animation_) return camera_;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - animation_->start).count();
  if (elapsed >= animationSeconds) {
    animation_.reset();
    return camera_;
  }
  const double t = elapsed / animationSeconds;
  const double eased = t * t * (3 - 2 * t);
  mercator::WorldPoint from = animation_->fromCenter;
  const mercator::WorldPoint to = camera_.center();
  from.x = to.x - std::remainder(to.x - from.x, 1.0);  // the shorter way round
  MapCamera shown = camera_;
  shown.setCenterAndScale({from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased},
                          std::exp(std::log(animation_->fromScale) +
                                   (std::log(camera_.scale()) - std::log(animation_->fromScale)) * eased));
  return shown;
}

// ---- Annotations

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation) { addAnnotations({annotation}); }

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
  assert(MainQueue::isMainThread() && "annotations are added on the main thread");
  for (const auto& annotation : annotations) {
    if (!annotation || index_.contains(annotation.get())) continue;
    if (auto* point = dynamic_cast<PointAnnotation*>(annotation.get())) point->map_ = this;
    index_.emplace(annotation.get(), entries_.size());
    Entry entry;
    entry.annotation = annotation;
    prepare(entry);
    entries_.push_back(std::move(entry));
  }
  clustersDirty_ = true;
  setNeedsDisplay(true);
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) { removeAnnotations({annotation}); }

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
  assert(MainQueue::isMainThread() && "annotations are removed on the main thread");
  std::unordered_set<const Annotation*> leaving;
  for (const auto& annotation : annotations) {
    if (annotation && index_.contains(annotation.get())) leaving.insert(annotation.get());
  }
  if (leaving.empty()) return;
  if (selected_ && leaving.contains(selected_.get())) {
    if (AnnotationView* view = viewOf(selected_.get())) view->selected_ = false;
    selected_.reset();
  }
  std::erase_if(entries_, [&](Entry& entry) {
    if (!leaving.contains(entry.annotation.get())) return false;
    if (auto* point = dynamic_cast<PointAnnotation*>(entry.annotation.get())) point->map_ = nullptr;
    putAside(std::move(entry.view));
    return true;
  });
  rebuildIndex();
  clustersDirty_ = true;
  setNeedsDisplay(true);
}

void MapView::rebuildIndex() {
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].annotation.get(), i);
}

std::vector<std::shared_ptr<Annotation>> MapView::annotations() const {
  ensureClusters();
  std::vector<std::shared_ptr<Annotation>> all;
  all.reserve(entries_.size() + clusterer_.clusters().size());
  for (const Entry& entry : entries_) all.push_back(entry.annotation);
  for (const auto& cluster : clusterer_.clusters()) all.push_back(cluster);
  return all;
}

const std::vector<std::shared_ptr<ClusterAnnotation>>& MapView::clusterAnnotations() const {
  ensureClusters();
  return clusterer_.clusters();
}

AnnotationView* MapView::viewForAnnotation(const Annotation& annotation) const {
  ensureClusters();
  return viewOf(&annotation);
}

AnnotationView* MapView::viewOf(const Annotation* annotation) const {
  if (const auto found = index_.find(annotation); found != index_.end()) return entries_[found->second].view.get();
  if (const auto found = clusterViews_.find(annotation); found != clusterViews_.end()) return found->second.get();
  return nullptr;
}

bool MapView::isOnMap(const Annotation* annotation) const {
  if (index_.contains(annotation)) return true;
  return std::any_of(clusterer_.clusters().begin(), clusterer_.clusters().end(),
                     [&](const auto& cluster) { return cluster.get() == annotation; });
}

std::shared_ptr<ClusterAnnotation> MapView::clusterContaining(const Annotation& annotation) const {
  const ClusterAnnotation* cluster = clusterHolding(annotation);
  if (cluster == nullptr) return nullptr;
  for (const auto& candidate : clusterer_.clusters()) {
    if (candidate.get() == cluster) return candidate;
  }
  return nullptr;
}

const ClusterAnnotation* MapView::clusterHolding(const Annotation& annotation) const {
  ensureClusters();
  const auto found = index_.find(&annotation);
  return found == index_.end() ? nullptr : entries_[found->second].cluster;
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const std::string& identifier) {
  const auto found = reusePool_.find(identifier);
  if (found == reusePool_.end() || found->second.empty()) return nullptr;
  std::shared_ptr<AnnotationView> view = std::move(found->second.back());
  found->second.pop_back();
  return view;
}

void MapView::putAside(std::shared_ptr<AnnotationView> view) const {
  if (!view) return;
  view->map_ = nullptr;
  view->selected_ = false;
  view->annotation_.reset();
  if (!view->reuseIdentifier().empty()) reusePool_[view->reuseIdentifier()].push_back(std::move(view));
}

void MapView::dropAllViews() {
  for (Entry& entry : entries_) {
    if (entry.view) entry.view->map_ = nullptr;
    entry.view.reset();
    entry.asked = false;
  }
  for (auto& [annotation, view] : clusterViews_) view->map_ = nullptr;
  clusterViews_.clear();
  reusePool_.clear();
  clustersDirty_ = true;
}

std::shared_ptr<AnnotationView> MapView::makeView(const std::shared_ptr<Annotation>& annotation) const {
  auto* self = const_cast<MapView*>(this);  // the delegate gets the map to dequeue views from
  std::shared_ptr<AnnotationView> view;
  if (delegate_ != nullptr) view = delegate_->viewForAnnotation(*self, annotation);
  if (!view) {
    // The default marker: a red balloon, the title shown while selected.
    view = self->dequeueReusableAnnotationView("MKMarkerAnnotationView");
    if (!view) view = std::make_shared<MarkerAnnotationView>(annotation, "MKMarkerAnnotationView");
  }
  view->annotation_ = annotation;
  view->map_ = self;
  view->selected_ = selected_ == annotation;
  return view;
}

// An annotation's view and world point are made as it arrives, so that markers arriving in
// bursts while the map waits cost the next frame only their clustering.
void MapView::prepare(Entry& entry) const {
  if (!entry.asked) obtainView(entry);
  if (!entry.projected) {
    entry.coordinate = entry.annotation->coordinate();
    entry.world = isValidCoordinate(entry.coordinate) ? std::optional(mercator::project(entry.coordinate)) : std::nullopt;
    entry.projected = true;
  }
}

void MapView::obtainView(Entry& entry) const {
  entry.view = makeView(entry.annotation);
  const std::optional<std::string>& identifier = entry.view->clusteringIdentifier();
  entry.clusteringIdentifier =
      identifier && !identifier->empty() ? &*clusteringIdentifiers_.insert(*identifier).first : nullptr;
  entry.asked = true;
}

void MapView::annotationDidChange(const Annotation& annotation, bool moved) {
  if (moved) {
    clustersDirty_ = true;
    if (const auto found = index_.find(&annotation); found != index_.end()) entries_[found->second].projected = false;
  }
  setNeedsDisplay(true);
}

// The part of the world the clusters are worked out for: the view widened by twice the cluster
// distance each way, so that a small pan does not cluster again; all of it before the first size.
MapView::WorldArea MapView::clusterArea() const {
  const Size size = camera_.viewSize();
  if (size.width <= 0 || size.height <= 0) return WorldArea{};
  const double margin = 2 * AnnotationClusterer::distance / camera_.scale();
  const mercator::WorldPoint lowest = camera_.worldForPoint(Point{0, size.height});
  const mercator::WorldPoint highest = camera_.worldForPoint(Point{size.width, 0});
  return WorldArea{false, lowest.x - margin, lowest.y - margin, highest.x + margin, highest.y + margin};
}

bool MapView::WorldArea::holds(const WorldArea& other) const {
  return everything || (!other.everything && minX <= other.minX && minY <= other.minY && other.maxX <= maxX &&
                        other.maxY <= maxY);
}

// Views first (they name the clustering identifier), then clusters at the current scale of the
// annotations in and near the view (the others stand alone until the view comes near them), then
// views for what became standalone and for new clusters.
void MapView::ensureClusters() const {
  syncSize();
  if (updating_) return;
  WorldArea inView = clusterArea();
  if (!inView.everything) {  // the view alone, without the margin
    const double margin = 2 * AnnotationClusterer::distance / camera_.scale();
    inView = WorldArea{false, inView.minX + margin, inView.minY + margin, inView.maxX - margin, inView.maxY - margin};
  }
  if (!clustersDirty_ && clusteredScale_ == camera_.scale() && clusteredArea_.holds(inView)) return;
  updating_ = true;
  clusteredArea_ = clusterArea();
  const WorldArea& area = clusteredArea_;
  // The lists are kept between updates, sparing their allocations.
  candidates_.clear();
  candidateEntries_.clear();
  std::vector<std::size_t> standingAlone;  // outside the area, without a view yet
  auto inArea = [&](const mercator::WorldPoint& world) {
    if (area.everything) return true;
    if (world.y < area.minY || world.y > area.maxY) return false;
    const double x = camera_.nearestCopy(world.x);
    return area.minX <= x && x <= area.maxX;
  };
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    Entry& entry = entries_[index];
    prepare(entry);
    if (entry.clusteringIdentifier != nullptr && entry.world && inArea(*entry.world)) {
      candidateEntries_.push_back(index);
      candidates_.push_back({&entry.annotation, entry.clusteringIdentifier, *entry.world, entry.coordinate});
    } else {
      entry.cluster = nullptr;
      if (!entry.view) standingAlone.push_back(index);
    }
  }
  clusterer_.update(candidates_, camera_.scale());

  // Only candidates can be members of a cluster; the others stand alone with a view.
  for (std::size_t candidate = 0; candidate < candidateEntries_.size(); ++candidate) {
    Entry& entry = entries_[candidateEntries_[candidate]];
    entry.cluster = clusterer_.clusterOfCandidate(candidate);
    if (entry.cluster != nullptr) {
      putAside(std::move(entry.view));
      entry.view.reset();
    } else if (!entry.view) {
      obtainView(entry);
    }
  }
  for (const std::size_t index : standingAlone) obtainView(entries_[index]);
  // Clusters that stay keep their views; the views of the others are put aside.
  absl::flat_hash_set<const Annotation*> current;
  current.reserve(clusterer_.clusters().size());
  for (const auto& cluster : clusterer_.clusters()) current.insert(cluster.get());
  std::erase_if(clusterViews_, [&](auto& held) {
    if (current.contains(held.first)) return false;
    putAside(std::move(held.second));
    return true;
  });
  for (const auto& cluster : clusterer_.clusters()) {
    if (!clusterViews_.contains(cluster.get())) clusterViews_.emplace(cluster.get(), makeView(cluster));
  }
  // A selected cluster that broke up is no longer selected.
  if (selected_ && dynamic_cast<ClusterAnnotation*>(selected_.get()) != nullptr && !isOnMap(selected_.get())) {
    selected_.reset();
  }
  clustersDirty_ = false;
  clusteredScale_ = camera_.scale();
  updating_ = false;
}

// ---- Selection

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
  ensureClusters();
  if (!selected_) return {};
  return {selected_};
}

void MapView::setSelectedAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
  if (annotations.empty()) {
    if (selected_) deselectAnnotation(selected_, false);
    return;
  }
  selectAnnotation(annotations.front(), false);
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool) {
  ensureClusters();
  if (!annotation || !isOnMap(annotation.get()) || selected_ == annotation) return;
  if (selected_) deselectAnnotation(selected_, false);
  selected_ = annotation;
  setNeedsDisplay(true);
  if (AnnotationView* view = viewOf(annotation.get())) {
    view->selected_ = true;
    if (delegate_ != nullptr) delegate_->didSelectAnnotationView(*this, *view);
  }
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& given, bool) {
  ensureClusters();
  const std::shared_ptr<Annotation> annotation = given;  // `given` may be selected_ itself
  if (!annotation || selected_ != annotation) return;
  selected_.reset();
  setNeedsDisplay(true);
  if (AnnotationView* view = viewOf(annotation.get())) {
    view->selected_ = false;
    if (delegate_ != nullptr) delegate_->didDeselectAnnotationView(*this, *view);
  }
}

// ---- Base map and drawing

void MapView::setPlaces(std::vector<MapPlace> places) {
  std::stable_sort(places.begin(), places.end(),
                   [](const MapPlace& a, const MapPlace& b) { return a.population > b.population; });
  places_ = std::move(places);
  setNeedsDisplay(true);
}

Rect MapView::frameOfView(const AnnotationView& view) const {
  const std::shared_ptr<Annotation> annotation = view.annotation();
  if (!annotation) return Rect();
  syncSize();
  const Point tip = camera_.pointForCoordinate(annotation->coordinate());
  const Size size = view.size();
  return Rect(bounds().origin.x + tip.x - size.width / 2, bounds().origin.y + tip.y, size.width, size.height);
}

void MapView::draw(const Rect&) {
  DrawingContext* context = DrawingContext::current();
  if (context == nullptr) return;
  ensureClusters();
  const MapCamera camera = displayedCamera();
  const MapPalette& palette = MapPalette::forAppearance(Appearance::isDark() ? MapAppearance::dark : MapAppearance::light);
  const Rect area = bounds();
  context->saveState();
  context->clipToRect(area);
  context->translate(area.origin.x, area.origin.y);
  if (!paintBaseMap(*context, camera, palette) && !awaitingMapData_) {
    awaitingMapData_ = true;
    whenBaseMapDataRead(detailForScale(camera.scale()), [weakSelf = std::weak_ptr<View>(weak_from_this())] {
      const auto self = std::static_pointer_cast<MapView>(weakSelf.lock());
      if (!self) return;
      self->awaitingMapData_ = false;
      self->setNeedsDisplay(true);
    });
  }
  // Places give way to markers and their titles, the scale bar and the credit. The graticule's
  // labels lie over the markers (they name the edges of the view, wherever markers crowd) and
  // give way only to titles and furniture; titles lie over everything.
  const std::vector<PlacedView> placed = placedViews(camera);
  AnnotationDrawing drawing{palette, Point{}, {}, false, AnnotationDrawing::Pass::measure, {}};
  drawAnnotationViews(placed, drawing);
  const std::vector<Rect> markers = std::move(drawing.markers);
  std::vector<Rect> keepOff = drawing.titles;
  for (const Rect& frame : platform::furnitureFrames(camera, covers_)) keepOff.push_back(frame);
  std::vector<Rect> occupied = keepOff;
  occupied.insert(occupied.end(), markers.begin(), markers.end());
  paintGraticule(*context, camera, palette);
  paintPlaces(*context, camera, palette, places_, occupied);
  drawing.clearTitles();
  drawing.pass = AnnotationDrawing::Pass::markers;
  drawAnnotationViews(placed, drawing);
  paintGraticuleLabels(*context, camera, palette, keepOff, markers);
  drawing.pass = AnnotationDrawing::Pass::titles;
  drawAnnotationViews(placed, drawing);
  paintScaleBar(*context, camera, palette, covers_);
  paintCredit(*context, camera, palette, covers_);
  context->restoreState();
}

// The views in sight, each with its tip, in painting order: markers that cluster, then clusters,
// then markers that never cluster (pins stay in sight over a cluster at their place), then the
// selected view on top. Worked out once a frame; the passes go through only these.
std::vector<MapView::PlacedView> MapView::placedViews(const MapCamera& camera) const {
  const Size viewSize = camera.viewSize();
  const AnnotationView* selectedView = selected_ ? viewOf(selected_.get()) : nullptr;
  std::vector<PlacedView> placed;
  constexpr double margin = 80;  // titles reach beyond the marker
  // A band of world rows wider than any view's reach: most markers far from the view are passed
  // over before they are placed.
  const double reach = (viewSize.height + 2 * margin + 200) / camera.scale();
  const double midY = camera.center().y;
  auto place = [&](std::vector<PlacedView>& into, const AnnotationView& view, std::optional<mercator::WorldPoint> world,
                   PlacedView::Layer layer) {
    if (!world || std::abs(world->y - midY) > reach || view.isHidden()) return;
    world->x = camera.nearestCopy(world->x);
    const Point tip = camera.pointForWorld(*world);
    if (tip.x < -margin || tip.x > viewSize.width + margin || tip.y < -view.size().height ||
        tip.y > viewSize.height + margin) {
      return;
    }
    into.push_back({&view, tip, layer});
  };
  auto worldOf = [](const Annotation& annotation) -> std::optional<mercator::WorldPoint> {
    const LocationCoordinate2D coordinate = annotation.coordinate();
    if (!isValidCoordinate(coordinate)) return std::nullopt;
    return mercator::project(coordinate);
  };
  // One pass over the entries: the markers that cluster go first, those that never do after the clusters.
  std::vector<PlacedView> apart;
  for (const Entry& entry : entries_) {
    if (!entry.view || entry.view.get() == selectedView) continue;
    if (entry.clusteringIdentifier != nullptr) {
      place(placed, *entry.view, entry.world, PlacedView::Layer::clustering);
    } else {
      place(apart, *entry.view, entry.world, PlacedView::Layer::apart);
    }
  }
  for (const auto& cluster : clusterer_.clusters()) {
    const auto found = clusterViews_.find(cluster.get());
    if (found != clusterViews_.end() && found->second.get() != selectedView) {
      place(placed, *found->second, worldOf(*cluster), PlacedView::Layer::cluster);
    }
  }
  placed.insert(placed.end(), apart.begin(), apart.end());
  if (selectedView != nullptr) place(placed, *selectedView, worldOf(*selected_), PlacedView::Layer::selected);
  return placed;
}

// Markers paint in order, so the later lies on top. Badges and titles are placed by importance:
// the selected view's title, the titles of markers that never cluster (a pin's title always
// shows), the clusters' count badges, then the other titles; within a layer from the top down,
// so that the title shown where markers meet is the one of the marker on top.
void MapView::drawAnnotationViews(const std::vector<PlacedView>& placed, AnnotationDrawing& drawing) const {
  DrawingContext& context = *DrawingContext::current();
  // Measuring draws nothing: the context is moved only for the passes that paint.
  const bool paints = drawing.pass != AnnotationDrawing::Pass::measure;
  auto paint = [&](const PlacedView& view) {
    const Size size = view.view->size();
    drawing.origin = Point{view.tip.x - size.width / 2, view.tip.y};
    drawing.selected = view.layer == PlacedView::Layer::selected;
    if (paints) {
      context.drawTranslated(drawing.origin.x, drawing.origin.y, [&] { view.view->draw(context, drawing); });
    } else {
      view.view->draw(context, drawing);
    }
  };
  if (drawing.pass == AnnotationDrawing::Pass::markers) {
    for (const PlacedView& view : placed) paint(view);
    return;
  }
  for (const auto layer : {PlacedView::Layer::selected, PlacedView::Layer::apart, PlacedView::Layer::cluster,
                           PlacedView::Layer::clustering}) {
    for (auto view = placed.rbegin(); view != placed.rend(); ++view) {
      if (view->layer == layer) paint(*view);
    }
  }
}

// ---- Events: handed to the delegate, else up the tree.

bool MapView::deliver(const Event& event) { return delegate_ != nullptr && delegate_->mapViewEvent(*this, event); }

void MapView::mouseDown(const Event& event) {
  if (!deliver(event)) View::mouseDown(event);
}
void MapView::mouseDragged(const Event& event) {
  if (!deliver(event)) View::mouseDragged(event);
}
void MapView::mouseUp(const Event& event) {
  if (!deliver(event)) View::mouseUp(event);
}
void MapView::rightMouseDown(const Event& event) {
  if (!deliver(event)) View::rightMouseDown(event);
}
// The wheel and a pinch zoom around the pointer unless the owner takes them: a wheel step up
// (30 points) zooms in by a quarter of a doubling, a pinch by its own amount.
void MapView::scrollWheel(const Event& event) {
  if (!deliver(event)) zoomAround(event, std::exp2(event.scrollingDeltaY / 120.0));
}
void MapView::magnify(const Event& event) {
  if (!deliver(event)) zoomAround(event, 1 + event.magnification);
}

void MapView::zoomAround(const Event& event, double factor) {
  syncSize();
  Point anchor = convertPointFromView(event.locationInWindow, nullptr);
  anchor.x -= bounds().origin.x;
  anchor.y -= bounds().origin.y;
  cameraWillChange(false);
  camera_.zoom(factor, anchor);
  setNeedsDisplay(true);
}

}  // namespace pellora::platform
