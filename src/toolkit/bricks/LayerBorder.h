#pragma once
// A view's layer border by colour: without a colour the border goes (the layer and its corner
// radius stay); with one the view gets a layer with that border, width and corner radius.
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace pellora {

void applyLayerBorder(platform::View& view, const std::optional<platform::Color>& color, double width,
                      double cornerRadius, bool masksToBounds);

}  // namespace pellora
