#pragma once
// Shared by the map benchmarks: one frame of a map view painted into an image, as the window
// would paint it.
#include <QImage>
#include <QPainter>

#include "platform/map/MapView.h"
#include "platform/qt/QtDrawingContext.h"

namespace pellora::bench {

inline void paintMap(pellora::platform::MapView& map, QImage& image) {
  using namespace pellora::platform;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(0, image.height());
  painter.scale(1, -1);
  QtDrawingContext context(painter);
  DrawingContext::Scope scope(context);
  map.draw(map.bounds());
}

inline QImage imageFor(const pellora::platform::MapView& map) {
  return QImage(static_cast<int>(map.bounds().width()), static_cast<int>(map.bounds().height()),
                QImage::Format_ARGB32_Premultiplied);
}

}  // namespace pellora::bench
