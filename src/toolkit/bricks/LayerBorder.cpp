/*
 * Sets or clears a view's layer border, then tells the view through layerDidChange.
 */
#include "toolkit/bricks/LayerBorder.h"

namespace pellora {

void applyLayerBorder(platform::View& view, const std::optional<platform::Color>& color, double width,
                      double cornerRadius, bool masksToBounds) {
  // Clearing never creates a layer; a view without one is left alone.
  if (!color) {
    if (platform::ViewLayer* layer = view.layer()) {
      layer->borderColor.reset();
      layer->borderWidth = 0;
      view.layerDidChange();
    }
    return;
  }
  view.setWantsLayer(true);
  platform::ViewLayer* layer = view.layer();
  layer->borderColor = color;
  layer->borderWidth = width;
  layer->cornerRadius = cornerRadius;
  // masksToBounds is only ever turned on here; passing false leaves the layer's current setting.
  if (masksToBounds) layer->masksToBounds = true;
  view.layerDidChange();
}

}  // namespace pellora
