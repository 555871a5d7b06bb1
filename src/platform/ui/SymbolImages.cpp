/*
 * Produces symbol images by name, preferring a theme icon from the installed renderer and
 * otherwise drawing the symbol with vector paths. themeNames maps symbol names to theme icon names
 * from a JSON resource. drawings holds each drawn symbol as a function on a 16-point grid, and
 * chosenDrawing resolves a name to one of them directly or through an alias. systemSymbolImage
 * sizes the square image from the configuration's point size, then sets its name, description,
 * template flag and tint, the last taken from the palette.
 */
#include "platform/ui/SymbolImages.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
// The theme icon names by symbol name, read once from the resources.
const std::map<std::string, std::string>& themeNames() {
  // Built once on first use; C++ initialises a function-local static a single time, even across
  // threads.
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> read;
    // With no resource the table is empty, and every symbol falls back to its drawing.
    const auto path = resourcePath("symbols", "json");
    if (!path) return read;
    std::ifstream file(*path);
    // Parsing with exceptions off yields a discarded value on bad JSON, which then fails the
    // object check below.
    const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
    if (!document.is_object()) {
      platformLog("The symbol table " + path->string() + " cannot be read");
      return read;
    }
    for (const auto& [name, value] : document.items()) {
      // Entries whose value is not a string are skipped.
      if (value.is_string()) read.emplace(name, value.get<std::string>());
    }
    return read;
  }();
  return names;
}

// Drawings on a 16-point grid, y up, in the current fill and stroke colour (black).
using Drawing = std::function<void(DrawingContext&)>;

// Moves to the first point, draws lines to the rest and closes back to the first.
BezierPath polygon(std::initializer_list<Point> points) {
  BezierPath path;
  bool first = true;
  for (const Point point : points) {
    if (first) {
      path.moveTo(point);
      first = false;
    } else {
      path.lineTo(point);
    }
  }
  path.close();
  return path;
}

void stroke(DrawingContext& context, const BezierPath& path, double width) {
  context.setLineWidth(width);
  // Round joins round off the corners where the path's segments meet.
  context.setLineJoin(LineJoin::round);
  context.strokePath(path);
}

BezierPath line(Point a, Point b) {
  BezierPath path;
  path.moveTo(a);
  path.lineTo(b);
  return path;
}

const std::map<std::string, Drawing>& drawings() {
  static const std::map<std::string, Drawing> all = {
      {"plus",
       [](DrawingContext& c) {
         stroke(c, line({8, 2.5}, {8, 13.5}), 2);
         stroke(c, line({2.5, 8}, {13.5, 8}), 2);
       }},
      {"minus", [](DrawingContext& c) { stroke(c, line({2.5, 8}, {13.5, 8}), 2); }},
      {"xmark",
       [](DrawingContext& c) {
         stroke(c, line({3.5, 3.5}, {12.5, 12.5}), 2);
         stroke(c, line({3.5, 12.5}, {12.5, 3.5}), 2);
       }},
      {"xmark.circle.fill",
       [](DrawingContext& c) {
         // Even-odd filling turns the cross lying inside the disc into a hole, so the background
         // shows through.
         BezierPath disc = BezierPath::oval(Rect(1, 1, 14, 14));
         // The cross is cut out of the disc.
         disc.append(polygon({{4.6, 5.7}, {5.7, 4.6}, {8, 6.9}, {10.3, 4.6}, {11.4, 5.7}, {9.1, 8}, {11.4, 10.3},
                              {10.3, 11.4}, {8, 9.1}, {5.7, 11.4}, {4.6, 10.3}, {6.9, 8}}));
         c.fillPath(disc, WindingRule::evenOdd);
       }},
      {"checkmark", [](DrawingContext& c) {
         BezierPath tick;
         tick.moveTo({2.5, 8.5});
         tick.lineTo({6.5, 4});
         tick.lineTo({13.5, 12.5});
         stroke(c, tick, 2.2);
       }},
      {"mappin",
       [](DrawingContext& c) {
         BezierPath pin = BezierPath::oval(Rect(3.5, 6.5, 9, 9));
         pin.append(polygon({{4.2, 9}, {8, 0.5}, {11.8, 9}}));
         pin.append(BezierPath::oval(Rect(6.2, 9.2, 3.6, 3.6)));
         // Even-odd filling leaves the small inner circle as a hole in the head.
         c.fillPath(pin, WindingRule::evenOdd);
       }},
      {"cursorarrow",
       [](DrawingContext& c) {
         c.fillPath(polygon({{4, 15}, {4, 2.5}, {7, 5.5}, {9.2, 0.8}, {11, 1.6}, {8.9, 6.3}, {13, 6.3}}),
                    WindingRule::nonZero);
       }},
      {"pointer.arrow.ipad",
       [](DrawingContext& c) {
         c.fillPath(polygon({{3, 14}, {3, 3}, {6, 6}, {8, 2}, {9.5, 2.7}, {7.6, 6.6}, {11.5, 6.6}}), WindingRule::nonZero);
       }},
      {"rectangle.split.1x2",
       [](DrawingContext& c) {
         stroke(c, BezierPath::roundedRect(Rect(1.5, 2.5, 13, 11), 2, 2), 1.2);
         stroke(c, line({1.5, 8}, {14.5, 8}), 1.2);
       }},
      {"rectangle.split.2x1",
       [](DrawingContext& c) {
         stroke(c, BezierPath::roundedRect(Rect(1.5, 2.5, 13, 11), 2, 2), 1.2);
         stroke(c, line({8, 2.5}, {8, 13.5}), 1.2);
       }},
      {"square.grid.2x2",
       [](DrawingContext& c) {
         BezierPath squares;
         for (const double x : {1.5, 9.0}) {
           // Four 5.5-point squares at 1.5 and 9.0 leave a 2-point gap between them.
           for (const double y : {1.5, 9.0}) squares.appendRoundedRect(Rect(x, y, 5.5, 5.5), 1, 1);
         }
         c.fillPath(squares, WindingRule::nonZero);
       }},
      {"photo",
       [](DrawingContext& c) {
         stroke(c, BezierPath::roundedRect(Rect(1.5, 2.5, 13, 11), 1.5, 1.5), 1.2);
         c.fillPath(polygon({{3, 4}, {6.5, 9}, {9, 6.5}, {10.5, 8}, {13, 4}}), WindingRule::nonZero);
         c.fillPath(BezierPath::oval(Rect(9.5, 9.5, 2.5, 2.5)), WindingRule::nonZero);
       }},
      {"doc",
       [](DrawingContext& c) {
         BezierPath page = polygon({{3, 1.5}, {3, 14.5}, {9.5, 14.5}, {13, 11}, {13, 1.5}});
         stroke(c, page, 1.2);
         stroke(c, polygon({{9.5, 14.5}, {9.5, 11}, {13, 11}}), 1.2);
       }},
      {"clipboard",
       [](DrawingContext& c) {
         stroke(c, BezierPath::roundedRect(Rect(3, 1.5, 10, 12), 1.5, 1.5), 1.2);
         c.fillPath(BezierPath::roundedRect(Rect(5.5, 12, 5, 3), 1, 1), WindingRule::nonZero);
       }},
      {"scope",
       [](DrawingContext& c) {
         stroke(c, BezierPath::oval(Rect(3, 3, 10, 10)), 1.4);
         for (const auto& [a, b] : {std::pair<Point, Point>{{8, 0.5}, {8, 5}}, {{8, 11}, {8, 15.5}},
                                    {{0.5, 8}, {5, 8}}, {{11, 8}, {15.5, 8}}}) {
           stroke(c, line(a, b), 1.4);
         }
       }},
      {"selection.pin.in.out",
       [](DrawingContext& c) {
         // A dashed selection rectangle with a pin at two opposite corners.
         BezierPath dashes;
         const auto dashed = [&](Point from, Point to) {
           // Each edge gets a 1.8-point dash every 3.2 points, the last one cut off at the edge; a
           // 10-point edge gives dashes at 0, 3.2, 6.4 and 9.6, the last only 0.4 long.
           const double length = std::hypot(to.x - from.x, to.y - from.y);
           for (double at = 0; at < length; at += 3.2) {
             const double end = std::min(at + 1.8, length);
             dashes.moveTo({from.x + (to.x - from.x) * at / length, from.y + (to.y - from.y) * at / length});
             dashes.lineTo({from.x + (to.x - from.x) * end / length, from.y + (to.y - from.y) * end / length});
           }
         };
         dashed({3, 12.5}, {13, 12.5});
         dashed({13, 12.5}, {13, 3.5});
         dashed({13, 3.5}, {3, 3.5});
         dashed({3, 3.5}, {3, 12.5});
         stroke(c, dashes, 1.1);
         BezierPath pins = BezierPath::oval(Rect(0.5, 10, 5, 5));
         pins.append(BezierPath::oval(Rect(10.5, 1, 5, 5)));
         c.fillPath(pins, WindingRule::nonZero);
       }},
      {"trash",
       [](DrawingContext& c) {
         stroke(c, polygon({{4, 12}, {5, 1.5}, {11, 1.5}, {12, 12}}), 1.2);
         stroke(c, line({2.5, 12.5}, {13.5, 12.5}), 1.4);
         stroke(c, line({6.5, 14}, {9.5, 14}), 1.4);
       }},
  };
  return all;
}

std::string chosenDrawing(const std::string& name) {
  // A name with its own drawing wins over any alias; an unknown name yields an empty string.
  if (drawings().count(name) != 0) return name;
  // Variants that share a drawing.
  static const std::map<std::string, std::string> aliases = {
      {"add", "plus"},
      {"mappin.circle.fill", "mappin"},
      {"photo.stack", "photo"},
      {"pointer.arrow.ipad", "cursorarrow"}};
  const auto alias = aliases.find(name);
  return alias != aliases.end() ? alias->second : std::string();
}

// The colour a palette paints a single-colour symbol in: a filled symbol's shape is its second
// layer, others have only the first.
std::optional<Color> paletteTint(const std::string& name, const std::vector<Color>& palette) {
  if (palette.empty()) return std::nullopt;
  // A name ending in .fill counts as filled; the bare string .fill does not, since the size must
  // exceed 5.
  const bool filled = name.size() > 5 && name.compare(name.size() - 5, 5, ".fill") == 0;
  // For xmark.circle.fill and a two-colour palette the tint is the second colour; with one colour,
  // or for a plain name, it is the first.
  return filled && palette.size() > 1 ? palette[1] : palette[0];
}
}  // namespace

std::vector<std::string> drawnSymbolNames() {
  std::vector<std::string> names;
  // Names come out in the map's sorted order.
  for (const auto& [name, drawing] : drawings()) names.push_back(name);
  return names;
}

ImagePtr drawnSymbolImage(const std::string& name, double side) {
  const std::string drawing = chosenDrawing(name);
  // An unknown name gives no image.
  if (drawing.empty()) return nullptr;
  return Image::withDrawingHandler(Size{side, side}, false, [drawing, side](const Rect&) {
    DrawingContext* context = DrawingContext::current();
    if (context == nullptr) return false;
    context->saveState();
    // Scales the 16-point grid onto the square: a side of 32 doubles every coordinate.
    context->scale(side / 16, side / 16);
    context->setFillColor(Color::black());
    context->setStrokeColor(Color::black());
    // The drawing is looked up by the captured name each time the image draws.
    drawings().at(drawing)(*context);
    // Restoring undoes the scale and colours, so the caller's context is left as it was.
    context->restoreState();
    return true;
  });
}

ImagePtr systemSymbolImage(const std::string& name, const std::string& accessibilityDescription,
                           const SymbolConfiguration& configuration) {
  // A 16-point icon beside 13-point text, in proportion for other sizes.
  const double side = std::max(1.0, configuration.pointSize * 16 / 13);
  ImagePtr image;
  const auto themed = themeNames().find(name);
  ImageRenderer* renderer = ImageRenderer::installed();
  // Asking for the icon at 16 pixels checks that the theme has it before committing to it.
  if (themed != themeNames().end() && renderer != nullptr && renderer->themeIcon(themed->second, 16)) {
    const std::string iconName = themed->second;
    image = Image::withMaker(Size{side, side}, [iconName, side](double scale) -> std::optional<PixelBuffer> {
      ImageRenderer* current = ImageRenderer::installed();
      if (current == nullptr) return std::nullopt;
      // The pixel size for the requested scale, rounded up; the small epsilon keeps an exact
      // product such as 32 from becoming 33 through floating error, while a side of 12.3 at scale
      // 2 gives 25.
      return current->themeIcon(iconName, static_cast<int>(std::ceil(side * scale - 1e-9)));
    });
  } else {
    image = drawnSymbolImage(name, side);
  }
  if (image == nullptr) return nullptr;
  image->setName(name);
  image->setAccessibilityDescription(accessibilityDescription);
  // Only an image with no palette is marked as a template; with a palette it carries a fixed tint
  // instead.
  image->setTemplate(configuration.palette.empty());
  image->setFixedTint(paletteTint(name, configuration.palette));
  return image;
}

}  // namespace pellora::platform
