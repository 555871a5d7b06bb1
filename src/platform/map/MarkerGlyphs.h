#pragma once
// The shapes of a map marker: the balloon and the few glyphs markers carry, drawn as paths.
#include <string>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"

namespace pellora::platform {

class DrawingContext;

// A circle of `radius` round `centre` drawn out to a point at `tip` below it (y up).
BezierPath markerBalloonPath(Point centre, double radius, Point tip);
// "photo", "photo.stack", "mappin.circle.fill"; any other name (or none) draws a dot.
void drawMarkerGlyph(DrawingContext& context, const std::string& symbol, const Rect& box, const Color& tint);

}  // namespace pellora::platform
