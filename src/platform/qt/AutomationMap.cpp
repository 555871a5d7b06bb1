/*
 * Finds the widget a click at a map's coordinate would hit: the installed map automation turns the
 * coordinate into a point on the map, which is mapped into the window.
 */
#include "platform/qt/AutomationMap.h"

#include <QWidget>

#include "platform/qt/PeerWidget.h"
#include "platform/ui/MapAutomation.h"

namespace pellora::platform {

std::pair<QWidget*, QPointF> widgetOverCoordinate(const PeerWidget& mapPeer, const View& map,
                                                  LocationCoordinate2D coordinate) {
  const auto automation = MapAutomation::installed();
  const auto point = automation != nullptr ? automation->pointOver(map, coordinate.latitude, coordinate.longitude)
                                           : std::nullopt;
  if (!point) return {nullptr, {}};
  QWidget* window = mapPeer.window();
  const QPoint inWindow = mapPeer.mapTo(window, mapPeer.widgetPoint(*point).toPoint());
  // Hit-testing from the window picks whatever is shown on top there, so an overlay above the map
  // gets the click.
  QWidget* target = window->childAt(inWindow);
  if (target == nullptr) target = window;
  return {target, QPointF(target->mapFrom(window, inWindow))};
}

}  // namespace pellora::platform
