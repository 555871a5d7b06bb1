/*
 * Maps a view layer's shadow onto a drop-shadow effect on its widget, making, changing or dropping
 * the effect on each call.
 */
#include "platform/qt/LayerShadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>
#include <algorithm>

#include "platform/qt/QtConversions.h"
#include "platform/ui/ViewLayer.h"

namespace pellora::platform {

void followLayerShadow(QWidget& widget, const ViewLayer* layer) {
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(widget.graphicsEffect());
  if (layer == nullptr || layer->shadowOpacity <= 0) {
    if (shadow != nullptr) widget.setGraphicsEffect(nullptr);
    return;
  }
  if (shadow == nullptr) {
    shadow = new QGraphicsDropShadowEffect(&widget);
    widget.setGraphicsEffect(shadow);
  }
  QColor color = toQColor(layer->shadowColor);
  // The layer's opacity scales the colour's own alpha: a colour at alpha 0.5 with opacity 0.4
  // casts at 0.2.
  color.setAlphaF(std::clamp(color.alphaF() * layer->shadowOpacity, 0.0, 1.0));
  shadow->setColor(color);
  // A layer's radius is the blur's standard deviation, about half of Qt's blur radius.
  shadow->setBlurRadius(layer->shadowRadius * 2);
  // The offset's height is negated because the layer's y grows upward while Qt's grows downward.
  shadow->setOffset(layer->shadowOffset.width, -layer->shadowOffset.height);
}

}  // namespace pellora::platform
