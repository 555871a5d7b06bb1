#pragma once
// The two backgrounds of the main window: the parameter column's artwork with the logo in its
// top-left corner, and the overview's plain ground with the dark band behind the tab row. Both
// are placed by the wall's bounds, so a partial redraw (clipped by the painter) paints the same.
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace pellora {

inline constexpr double tabBandHeight = 36;

// Without a logo, the artwork alone.
void drawParameterWallBackground(const platform::Rect& bounds, const platform::Image* logo);
// Without the named colour "plrDarkBlue", no band.
void drawOverviewWallBackground(const platform::Rect& bounds, const platform::Color& ground);

}  // namespace pellora
