#include "platform/map/MapDecorations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/ui/DrawingContext.h"
#include "platform/ui/TextLayout.h"

namespace pellora::platform {

namespace {
constexpr double earthCircumference = 40075016.686;  // metres at the equator
const Font labelFont = Font::systemFont(10);

// The value with `decimals` decimals and its hemisphere letter; none on the equator, the prime
// meridian and the antimeridian.
std::string degreesText(double value, int decimals, char positive, char negative) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f°", decimals, std::abs(value));
  std::string result = text;
  const double unit = std::pow(10.0, -decimals);
  if (std::abs(value) >= unit / 2 && std::abs(std::abs(value) - 180) > unit / 2) result += value > 0 ? positive : negative;
  return result;
}

// Enough decimals to write every multiple of the step apart from its neighbours.
int decimalsFor(double step) {
  int decimals = 0;
  while (decimals < 6 && std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-9) {
    ++decimals;
  }
  return decimals;
}

// Room between two meridian labels beyond their text: the backing's margins and a gap.
constexpr double labelGap = 12;

// The widest a meridian's label is with `decimals` decimals: three digits before the point.
double widestLabelWidth(int decimals) {
  const std::string widest = "000" + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '0') : "") + "°W";
  return TextLayout::boundingSize(widest, labelFont).width;
}

Rect textBox(const std::string& text, Point topLeft, const Font& font) {
  const Size size = TextLayout::boundingSize(text, font);
  return Rect(topLeft.x, topLeft.y - size.height, size.width, size.height);
}

bool meets(const std::vector<Rect>& rects, const Rect& rect) {
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& other) { return !other.intersection(rect).isEmpty(); });
}

void drawBackedText(DrawingContext& context, const std::string& text, Point topLeft, const Font& font,
                    const Color& color, const Color& backing) {
  const Rect box = textBox(text, topLeft, font);
  context.setFillColor(backing);
  context.fillPath(BezierPath::roundedRect(Rect(box.minX() - 3, box.minY(), box.width() + 6, box.height()), 3, 3),
                   WindingRule::nonZero);
  context.drawText(text, box, font, color);
}
}  // namespace

Graticule graticuleLines(const MapCamera& camera) {
  const Size size = camera.viewSize();
  const CoordinateRegion region = camera.region();
  // The coarsest steps serve only where the world is too narrow for labels every 30 degrees.
  static constexpr std::array<double, 13> steps{180, 90, 60, 30, 10, 5, 1, 0.5, 0.1, 0.05, 0.01, 0.005, 0.001};
  static constexpr std::size_t widestSpanned = 3;
  std::size_t chosen = steps.size() - 1;
  for (std::size_t i = widestSpanned; i < steps.size(); ++i) {
    if (region.span.longitudeDelta / steps[i] >= 3) {
      chosen = i;
      break;
    }
  }
  // Neighbouring meridians stand at least a label apart, so that their labels never meet: where
  // they would, the lines are drawn at the next coarser step.
  // The world is `scale` points wide, also where it is narrower than the view.
  const double pointsPerDegree = camera.scale() / 360;
  while (chosen > 0 && pointsPerDegree * steps[chosen] < widestLabelWidth(decimalsFor(steps[chosen])) + labelGap) {
    --chosen;
  }
  const double step = steps[chosen];
  const mercator::WorldPoint topLeft = camera.worldForPoint(Point{0, size.height});
  const mercator::WorldPoint bottomRight = camera.worldForPoint(Point{size.width, 0});
  const double westLon = mercator::longitudeForX(topLeft.x);
  const double eastLon = mercator::longitudeForX(bottomRight.x);
  const double northLat = std::min(mercator::latitudeForY(topLeft.y), mercator::maximumLatitude);
  const double southLat = std::max(mercator::latitudeForY(bottomRight.y), -mercator::maximumLatitude);

  // Lines at whole multiples of the step, counted, so that no sum of steps drifts off them.
  const int decimals = decimalsFor(step);
  Graticule graticule;
  for (double n = std::ceil(westLon / step); n * step <= eastLon; ++n) {
    const double lon = n * step;
    double shown = mercator::wrapLongitude(lon);
    if (std::abs(shown + 180) < 1e-9) shown = 180;
    graticule.meridians.push_back({camera.pointForWorld({mercator::xForLongitude(lon), 0}).x,
                                   degreesText(shown, decimals, 'E', 'W')});
  }
  for (double n = std::ceil(southLat / step); n * step <= northLat; ++n) {
    const double lat = n * step;
    graticule.parallels.push_back({camera.pointForWorld({0, mercator::yForLatitude(lat)}).y,
                                   degreesText(lat, decimals, 'N', 'S')});
  }
  return graticule;
}

void paintGraticule(DrawingContext& context, const MapCamera& camera, const MapPalette& palette) {
  const Size size = camera.viewSize();
  const Graticule graticule = graticuleLines(camera);
  BezierPath lines;
  for (const auto& meridian : graticule.meridians) {
    lines.moveTo(Point{meridian.at, 0});
    lines.lineTo(Point{meridian.at, size.height});
  }
  for (const auto& parallel : graticule.parallels) {
    lines.moveTo(Point{0, parallel.at});
    lines.lineTo(Point{size.width, parallel.at});
  }
  context.setStrokeColor(palette.graticule);
  context.setLineWidth(1);
  context.strokePath(lines);
}

void paintGraticuleLabels(DrawingContext& context, const MapCamera& camera, const MapPalette& palette,
                          const std::vector<Rect>& keepOff, const std::vector<Rect>& markers) {
  const Size size = camera.viewSize();
  const Graticule graticule = graticuleLines(camera);
  // Labels along the top edge for meridians and the left edge for parallels.
  const auto label = [&](const std::string& text, Point topLeft) {
    const Rect box = textBox(text, topLeft, labelFont);
    if (meets(keepOff, box)) return;
    const Color backing = meets(markers, box) ? palette.labelBackground : Color::clear();
    drawBackedText(context, text, topLeft, labelFont, palette.graticuleLabel, backing);
  };
  for (const auto& [x, text] : graticule.meridians) {
    if (x >= 4 && x <= size.width - 40) label(text, Point{x + 3, size.height - 44});
  }
  for (const auto& [y, text] : graticule.parallels) {
    if (y >= 40 && y <= size.height - 50) label(text, Point{4, y - 2});
  }
}

void paintPlaces(DrawingContext& context, const MapCamera& camera, const MapPalette& palette,
                 const std::vector<MapPlace>& places, const std::vector<Rect>& occupied) {
  if (places.empty()) return;
  const Size size = camera.viewSize();
  // Fewer, larger places when zoomed out: the smallest population shown for the scale.
  const double scale = camera.scale();
  const std::int64_t minimum = scale < 2000 ? 3'000'000 : scale < 8000 ? 500'000 : scale < 40000 ? 100'000 : 0;
  const std::size_t maximumLabels = static_cast<std::size_t>(size.width * size.height / 9000) + 4;
  std::vector<Rect> taken;
  for (const MapPlace& place : places) {
    if (place.population < minimum || taken.size() >= maximumLabels) break;
    if (!isValidCoordinate(place.coordinate)) continue;
    const Point point = camera.pointForCoordinate(place.coordinate);
    if (point.x < 0 || point.x > size.width || point.y < 0 || point.y > size.height) continue;
    const Size text = TextLayout::boundingSize(place.name, labelFont);
    const Rect label(point.x + 5, point.y - text.height / 2, text.width, text.height);
    const Rect spot(point.x - 4, label.minY() - 2, label.maxX() - point.x + 8, label.height() + 4);
    if (label.maxX() > size.width || meets(taken, spot) || meets(occupied, spot)) continue;
    taken.push_back(spot);
    context.setFillColor(palette.placeDot);
    context.fillPath(BezierPath::oval(Rect(point.x - 2.5, point.y - 2.5, 5, 5)), WindingRule::nonZero);
    drawBackedText(context, place.name, Point{label.minX(), label.maxY()}, labelFont, palette.placeLabel,
                   Color::clear());
  }
}

double roundScaleLength(double maximumMetres) {
  const double power = std::pow(10.0, std::floor(std::log10(maximumMetres)));
  for (const double factor : {5.0, 2.0, 1.0}) {
    if (factor * power <= maximumMetres) return factor * power;
  }
  return power;
}

std::string scaleLengthText(double metres) {
  char text[32];
  if (metres >= 1000) {
    std::snprintf(text, sizeof text, "%g km", metres / 1000);
  } else {
    std::snprintf(text, sizeof text, "%g m", metres);
  }
  return text;
}

namespace {
constexpr Point scaleBarOrigin{12, 14};
// The least gap between the furniture and the controls it keeps off.
constexpr double coverGap = 4;

// The longest the scale bar is drawn.
constexpr double scaleBarMostLength = 100;

double scaleBarMetres(const MapCamera& camera, double* length) {
  const double latitude = camera.centerCoordinate().latitude * std::numbers::pi / 180;
  const double metresPerPoint = earthCircumference * std::cos(latitude) / camera.scale();
  const double metres = roundScaleLength(metresPerPoint * scaleBarMostLength);
  *length = metres / metresPerPoint;
  return metres;
}

// A text box with the backing's margins.
Rect backed(const Rect& box) { return Rect(box.minX() - 3, box.minY(), box.width() + 6, box.height()); }

Point creditTopLeft(const MapCamera& camera, const MapCovers& covers) {
  const Size size = camera.viewSize();
  const Size text = TextLayout::boundingSize(mapCredit, labelFont);
  const double left = size.width - text.width - 8;
  const bool under = covers.topLeft.height > 0 && left - 3 < covers.topLeft.width + coverGap;
  return Point{left, size.height - (under ? covers.topLeft.height + coverGap : 6)};
}

// The scale bar and its length's text at its origin.
struct ScaleBar {
  double metres = 0, length = 0;
  Point origin;
  Rect frame;
};
// Raised where the controls at the foot could reach over the bar at its longest, so that it stays
// put while the map zooms.
ScaleBar placeScaleBar(const MapCamera& camera, const MapCovers& covers) {
  ScaleBar bar;
  bar.metres = scaleBarMetres(camera, &bar.length);
  const auto frameAt = [&](Point origin, double length) {
    const Rect text = backed(textBox(scaleLengthText(bar.metres), Point{origin.x + 2, origin.y + 20}, labelFont));
    return Rect(origin.x - 2, origin.y - 2, length + 4, 9).unionWith(text);
  };
  bar.origin = scaleBarOrigin;
  const double coveredFrom = camera.viewSize().width - covers.bottomRight.width - coverGap;
  if (covers.bottomRight.height > 0 && frameAt(bar.origin, scaleBarMostLength).maxX() > coveredFrom) {
    bar.origin.y += covers.bottomRight.height + coverGap - (frameAt(bar.origin, bar.length).minY());
  }
  bar.frame = frameAt(bar.origin, bar.length);
  return bar;
}
}  // namespace

void paintScaleBar(DrawingContext& context, const MapCamera& camera, const MapPalette& palette, const MapCovers& covers) {
  const ScaleBar placed = placeScaleBar(camera, covers);
  const Point origin = placed.origin;
  BezierPath bar;
  bar.moveTo(Point{origin.x, origin.y + 5});
  bar.lineTo(origin);
  bar.lineTo(Point{origin.x + placed.length, origin.y});
  bar.lineTo(Point{origin.x + placed.length, origin.y + 5});
  context.setStrokeColor(palette.labelBackground);
  context.setLineWidth(4);
  context.strokePath(bar);
  context.setStrokeColor(palette.scaleBar);
  context.setLineWidth(1.5);
  context.strokePath(bar);
  drawBackedText(context, scaleLengthText(placed.metres), Point{origin.x + 2, origin.y + 20}, labelFont, palette.scaleBar,
                 palette.labelBackground);
}

void paintCredit(DrawingContext& context, const MapCamera& camera, const MapPalette& palette, const MapCovers& covers) {
  drawBackedText(context, mapCredit, creditTopLeft(camera, covers), labelFont, palette.credit, palette.labelBackground);
}

std::vector<Rect> furnitureFrames(const MapCamera& camera, const MapCovers& covers) {
  return {backed(textBox(mapCredit, creditTopLeft(camera, covers), labelFont)), placeScaleBar(camera, covers).frame};
}

}  // namespace pellora::platform
