#pragma once
// A layer's shadow as a drop-shadow effect on the view's widget (drawn outside its bounds, by its
// parent, as a layer's shadow is).
class QWidget;

namespace pellora::platform {

struct ViewLayer;

// Sets, changes or removes the widget's shadow to match the layer (null: no layer, no shadow).
void followLayerShadow(QWidget& widget, const ViewLayer* layer);

}  // namespace pellora::platform
