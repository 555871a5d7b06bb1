#pragma once
// What the automation channel reads of a map, and where a click on one of its places lands.
#include <QPointF>
#include <QString>
#include <utility>

#include "platform/geo/LocationCoordinate2D.h"

class QWidget;

namespace pellora::platform {

class MapView;
class PeerWidget;

// The region shown ("latitude longitude latitude-span longitude-span"), then one field per
// annotation added to the map ("latitude longitude title"), tab-separated and escaped.
QString describeMap(const MapView& map);

// The widget shown over the coordinate of the map (an overlay takes the place of the map) and the
// point there in its own coordinates; null when the coordinate lies outside the map's bounds.
std::pair<QWidget*, QPointF> widgetOverCoordinate(const PeerWidget& mapPeer, const MapView& map,
                                                  LocationCoordinate2D coordinate);

}  // namespace pellora::platform
