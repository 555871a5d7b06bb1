#pragma once
// Where a click of the automation channel on a map's place lands.
#include <QPointF>
#include <utility>

#include "platform/geo/LocationCoordinate2D.h"

class QWidget;

namespace pellora::platform {

class PeerWidget;
class View;

// The widget shown over the coordinate of the map (an overlay takes the place of the map) and the
// point there in its own coordinates; null when the coordinate lies outside the map's bounds, or
// when no map automation is installed.
std::pair<QWidget*, QPointF> widgetOverCoordinate(const PeerWidget& mapPeer, const View& map,
                                                  LocationCoordinate2D coordinate);

}  // namespace pellora::platform
