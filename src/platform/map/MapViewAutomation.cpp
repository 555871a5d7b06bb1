/*
 * Lets automation read a map view as text and find where a coordinate lies on it. describe writes
 * the region's centre and span, then appends one tab-led field per added annotation with its
 * coordinate and escaped title. pointOver converts a coordinate into the map's own coordinates and
 * answers only when that point falls within the map's bounds. A view that is not a map gives empty
 * text or no point.
 */
#include "platform/map/MapViewAutomation.h"

#include <cstdio>

#include "platform/map/Annotation.h"
#include "platform/map/MapView.h"

namespace pellora::platform {

namespace {
// Fixed notation with six decimals, so 12.5 becomes "12.500000"; snprintf cuts anything longer
// than the buffer.
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Tabs and newlines separate fields, so they are escaped inside a title. Backslash is doubled
// first, so a title holding a backslash followed by t reads back apart from an escaped tab.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}
}  // namespace

bool MapViewAutomation::isMap(const View& view) const { return dynamic_cast<const MapView*>(&view) != nullptr; }

std::string MapViewAutomation::describe(const View& view) const {
  const auto* map = dynamic_cast<const MapView*>(&view);
  if (map == nullptr) return {};
  const CoordinateRegion region = map->region();
  std::string fields = number(region.center.latitude) + ' ' + number(region.center.longitude) + ' ' +
                       number(region.span.latitudeDelta) + ' ' + number(region.span.longitudeDelta);
  // annotations() lists the added annotations and then the clusters; skipping the clusters reports
  // every added annotation at its own coordinate, even while it is clustered.
  for (const auto& annotation : map->annotations()) {
    if (dynamic_cast<const ClusterAnnotation*>(annotation.get()) != nullptr) continue;
    const LocationCoordinate2D at = annotation->coordinate();
    fields += '\t' + number(at.latitude) + ' ' + number(at.longitude) + ' ' + escaped(annotation->title());
  }
  return fields;
}

std::optional<Point> MapViewAutomation::pointOver(const View& view, double latitude, double longitude) const {
  const auto* map = dynamic_cast<const MapView*>(&view);
  if (map == nullptr) return std::nullopt;
  // Passing the map itself as the target view gives the point in the same coordinates that
  // bounds() uses.
  const Point point = map->convertCoordinateToPoint(LocationCoordinate2D{latitude, longitude}, map);
  if (!map->bounds().contains(point)) return std::nullopt;
  return point;
}

}  // namespace pellora::platform
