#pragma once
// Between the view tree's value types and Qt's.
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <string>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace pellora::platform {

// A dynamic colour gives its value for the current appearance.
inline QColor toQColor(const Color& shown) {
  const Color color = shown.resolved();
  return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}
inline QRectF toQRectF(const Rect& rect) { return QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()); }
inline QString toQString(const std::string& text) { return QString::fromStdString(text); }
QPainterPath toQPainterPath(const BezierPath& path);

}  // namespace pellora::platform
