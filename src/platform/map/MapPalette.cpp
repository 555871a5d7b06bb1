/*
 * Holds the two fixed palettes, light and dark, as file-local constants built from 0–255 channel
 * values, and hands out a reference to the one an appearance asks for.
 */
#include "platform/map/MapPalette.h"

namespace pellora::platform {

namespace {
// Scales each channel to 0–1, so rgb(255, 255, 255, 0.45) is white at 45% alpha; alpha is taken as
// already 0–1.
constexpr Color rgb(int red, int green, int blue, double alpha = 1) {
  return Color{red / 255.0, green / 255.0, blue / 255.0, alpha};
}

const MapPalette light{
    .ocean = rgb(170, 211, 235),
    .land = rgb(242, 239, 230),
    .border = rgb(150, 140, 150),
    .coast = rgb(120, 160, 190),
    .graticule = rgb(255, 255, 255, 0.45),
    .graticuleLabel = rgb(60, 90, 120, 0.8),
    .placeDot = rgb(70, 70, 70),
    .placeLabel = rgb(40, 40, 40),
    .labelBackground = rgb(255, 255, 255, 0.7),
    .scaleBar = rgb(40, 40, 40),
    .credit = rgb(60, 60, 60),
    .markerOutline = rgb(0, 0, 0, 0.3),
    .selectionRing = rgb(255, 255, 255),
};

const MapPalette dark{
    .ocean = rgb(28, 38, 52),
    .land = rgb(58, 60, 58),
    .border = rgb(130, 130, 135),
    .coast = rgb(90, 110, 130),
    .graticule = rgb(255, 255, 255, 0.12),
    .graticuleLabel = rgb(170, 185, 200, 0.8),
    .placeDot = rgb(210, 210, 210),
    .placeLabel = rgb(225, 225, 225),
    .labelBackground = rgb(20, 20, 20, 0.6),
    .scaleBar = rgb(220, 220, 220),
    .credit = rgb(200, 200, 200),
    .markerOutline = rgb(0, 0, 0, 0.5),
    .selectionRing = rgb(255, 255, 255),
};
}  // namespace

// Any appearance but dark gets light; the reference points at a static constant and stays valid.
const MapPalette& MapPalette::forAppearance(MapAppearance appearance) {
  return appearance == MapAppearance::dark ? dark : light;
}

}  // namespace pellora::platform
