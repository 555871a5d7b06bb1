#include "platform/qt/AutomationMap.h"

#include <QStringList>
#include <QWidget>

#include "platform/map/MapView.h"
#include "platform/qt/PeerWidget.h"

namespace pellora::platform {

namespace {
QString number(double value) { return QString::number(value, 'f', 6); }
}  // namespace

QString describeMap(const MapView& map) {
  const CoordinateRegion region = map.region();
  QStringList fields{number(region.center.latitude) + ' ' + number(region.center.longitude) + ' ' +
                     number(region.span.latitudeDelta) + ' ' + number(region.span.longitudeDelta)};
  for (const auto& annotation : map.annotations()) {
    if (dynamic_cast<const ClusterAnnotation*>(annotation.get()) != nullptr) continue;
    const LocationCoordinate2D at = annotation->coordinate();
    QString title = QString::fromStdString(annotation->title());
    fields << number(at.latitude) + ' ' + number(at.longitude) + ' ' +
                  title.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n");
  }
  return fields.join('\t');
}

std::pair<QWidget*, QPointF> widgetOverCoordinate(const PeerWidget& mapPeer, const MapView& map,
                                                  LocationCoordinate2D coordinate) {
  const Point point = map.convertCoordinateToPoint(coordinate, &map);
  if (!map.bounds().contains(point)) return {nullptr, {}};
  QWidget* window = mapPeer.window();
  const QPoint inWindow = mapPeer.mapTo(window, mapPeer.widgetPoint(point).toPoint());
  QWidget* target = window->childAt(inWindow);
  if (target == nullptr) target = window;
  return {target, QPointF(target->mapFrom(window, inWindow))};
}

}  // namespace pellora::platform
