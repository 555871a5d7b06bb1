/*
 * Draws the program's vector artwork into the current graphics context: fragment, wall and
 * pinned-section backgrounds and a set of small icons. Icons are drawn in square canvas units that
 * drawOnCanvas fits into the target frame through apply, and outlines with rectangular openings
 * rely on non-zero winding. The imageOf methods wrap drawers in images, the fixed-size icons made
 * once and kept in static slots. Most background drawers return quietly without a context, while
 * drawFragmentFrame and everything drawn through drawOnCanvas call fatal instead.
 */
#include "toolkit/bricks/PelloraKit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/DrawingContext.h"

namespace pellora {

using platform::BezierPath;
using platform::Color;
using platform::CompositingOperation;
using platform::DrawingContext;
using platform::ImagePtr;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::WindingRule;

namespace {
const Color fragmentFill{0.427, 0.68, 0.89, 1};
const Color fragmentStroke{0.138, 0.692, 0.87, 1};
const Color parameterWall{0.914, 0.769, 0.416, 1};
const Color separatorGrey{0.73, 0.73, 0.73, 1};
const Color lightGrey{0.925, 0.925, 0.925, 1};
const Color pinnedRed{1.0, 0.287, 0.287, 1};

// The pinned red's hue, brightness and alpha at saturation 0.4.
Color pinnedFill() {
  // RGB to HSB: brightness is the largest channel, and hue depends on which channel that is. For
  // pinnedRed, red is 1 and green equals blue, so hue is fmod(0 + 6, 6) / 6 = 0, giving a
  // full-brightness red at saturation 0.4.
  const double maxC = std::max({pinnedRed.red, pinnedRed.green, pinnedRed.blue});
  const double minC = std::min({pinnedRed.red, pinnedRed.green, pinnedRed.blue});
  double hue = 0;
  if (maxC > minC) {
    const double d = maxC - minC;
    // Adding 6 before fmod keeps a negative difference in the range 0 to 6.
    if (maxC == pinnedRed.red) hue = std::fmod((pinnedRed.green - pinnedRed.blue) / d + 6, 6) / 6;
    else if (maxC == pinnedRed.green) hue = ((pinnedRed.blue - pinnedRed.red) / d + 2) / 6;
    else hue = ((pinnedRed.red - pinnedRed.green) / d + 4) / 6;
  }
  return Color::fromHSB(hue, 0.4, maxC, pinnedRed.alpha);
}

DrawingContext& requiredContext() {
  DrawingContext* context = DrawingContext::current();
  if (!context) platform::fatal("PelloraKit: drawing needs a current graphics context");
  return *context;
}

// Runs `shapes` in canvas units, the canvas fitted into the frame.
void drawOnCanvas(double canvas, const Rect& frame, PelloraKit::ResizingBehavior resizing,
                  const std::function<void(DrawingContext&)>& shapes) {
  DrawingContext& context = requiredContext();
  // Saving and restoring keep this translate and scale from reaching later drawing.
  context.saveState();
  // Example: canvas 64 into frame (0,0,32,32) with fitKeepingAspect gives scale 0.5, so canvas
  // point (9,9) lands at (4.5,4.5).
  const Rect drawn = PelloraKit::apply(resizing, Rect(0, 0, canvas, canvas), frame);
  context.translate(drawn.minX(), drawn.minY());
  context.scale(drawn.width() / canvas, drawn.height() / canvas);
  shapes(context);
  context.restoreState();
}

void fill(DrawingContext& context, const BezierPath& path, const Color& color) {
  context.setFillColor(color);
  // Non-zero winding is what lets appendHole cut openings in outlines that wind the other way.
  context.fillPath(path, WindingRule::nonZero);
}

// A rectangle wound clockwise: a hole in a counter-clockwise outline under non-zero winding.
void appendHole(BezierPath& path, const Rect& rect) {
  // Up the left side, across the top and down the right with y growing upward, the reverse of
  // appendPage's outline.
  path.moveTo({rect.minX(), rect.minY()});
  path.lineTo({rect.minX(), rect.maxY()});
  path.lineTo({rect.maxX(), rect.maxY()});
  path.lineTo({rect.maxX(), rect.minY()});
  path.close();
}

// The fraction of the radius at which cubic Bézier control points make a curve approximate a
// quarter circle; every rounded corner here uses it.
constexpr double kappa = 0.5522847498307936;

// A page with rounded corners whose top-right corner is cut: the outline comes up the right side
// to `cutY`, runs left to `cutX + bend`, bends up to (cutX, cutY + bend) and goes on to the top.
void appendPage(BezierPath& path, const Rect& page, double radius, double cutX, double cutY, double bend) {
  // Example from drawTablePreviewIcon: page (9,9,44,48), cut at (41,46), bend 4 runs the right
  // side up to y 46, across to x 45, curves up to (41,50), then goes up to the top at y 57.
  const double l = page.minX(), b = page.minY(), r = page.maxX(), t = page.maxY();
  const double c = radius * kappa;
  path.moveTo({l + radius, b});
  path.lineTo({r - radius, b});
  path.curveTo({r, b + radius}, {r - radius + c, b}, {r, b + radius - c});
  path.lineTo({r, cutY});
  path.lineTo({cutX + bend, cutY});
  path.curveTo({cutX, cutY + bend}, {cutX + bend * (1 - kappa), cutY}, {cutX, cutY + bend * (1 - kappa)});
  path.lineTo({cutX, t});
  path.lineTo({l + radius, t});
  path.curveTo({l, t - radius}, {l + radius - c, t}, {l, t - radius + c});
  path.lineTo({l, b + radius});
  path.curveTo({l + radius, b}, {l, b + radius - c}, {l + radius - c, b});
  path.close();
}

// The folded corner that fills a page's cut, from (left, top) to (right, bottom).
BezierPath foldedCorner(double left, double top, double right, double bottom, double bend) {
  BezierPath path;
  // Example: foldedCorner(42, 57, 52, 47, 4) goes down to (42,51), curves to (46,47), runs across
  // to (52,47) and closes diagonally back to (42,57).
  path.moveTo({left, top});
  path.lineTo({left, bottom + bend});
  path.curveTo({left + bend, bottom}, {left, bottom + bend * (1 - kappa)}, {left + bend * (1 - kappa), bottom});
  path.lineTo({right, bottom});
  path.close();
  return path;
}

ImagePtr cachedImage(ImagePtr& slot, double side, void (*drawing)(const Rect&, PelloraKit::ResizingBehavior)) {
  // The image is made on the first call only; later calls return the same pointer whatever drawing
  // function is passed.
  if (!slot) {
    slot = platform::Image::withDrawingHandler(Size{side, side}, false, [drawing](const Rect& rect) {
      drawing(rect, PelloraKit::ResizingBehavior::fitKeepingAspect);
      return true;
    });
  }
  return slot;
}

// One slot per cached icon image; each stays filled for the rest of the program once made.
struct Cache {
  static inline ImagePtr imageOfTextOutputIcon;
  static inline ImagePtr imageOfTablePreviewIcon;
  static inline ImagePtr imageOfTextOutputIconMini;
  static inline ImagePtr imageOfTablePreviewIconMini;
  static inline ImagePtr imageOfTablePreviewIconMini2;
  static inline ImagePtr imageOfTextOutputIconMini2;
  static inline ImagePtr imageOfTablePreviewIconMini3;
  static inline ImagePtr imageOfTextOutputIconMini3;
};
}  // namespace

std::optional<PelloraKit::ResizingBehavior> PelloraKit::resizingBehavior(int rawValue) {
  // Only 0 to 3 become a behaviour; any other value gives nothing.
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<ResizingBehavior>(rawValue);
}

Rect PelloraKit::apply(ResizingBehavior behavior, const Rect& rect, const Rect& target) {
  // An equal or default-constructed target returns the rect unchanged, so a 64-unit canvas fitted
  // into a 64 × 64 frame draws at scale 1.
  if (rect == target || target == Rect()) return rect;
  // Magnitudes give positive factors even for rects with negative width or height.
  const double ratioX = std::abs(target.width() / rect.width());
  const double ratioY = std::abs(target.height() / rect.height());
  double scaleX = 1, scaleY = 1;
  switch (behavior) {
    case ResizingBehavior::fitKeepingAspect: scaleX = scaleY = std::min(ratioX, ratioY); break;
    case ResizingBehavior::fillKeepingAspect: scaleX = scaleY = std::max(ratioX, ratioY); break;
    case ResizingBehavior::stretchToTarget: scaleX = ratioX; scaleY = ratioY; break;
    case ResizingBehavior::centerUnscaled: break;
  }
  const double width = std::abs(rect.width()) * scaleX;
  const double height = std::abs(rect.height()) * scaleY;
  // Example: 64 × 64 into (0,0,32,16): fit scales by 0.25 to 16 × 16 at (8,0); fill by 0.5 to 32 ×
  // 32 at (0,−8); stretch gives 32 × 16 at (0,0); centerUnscaled keeps 64 × 64 at (−16,−24).
  return Rect(target.minX() + (target.width() - width) / 2, target.minY() + (target.height() - height) / 2, width,
              height);
}

Color PelloraKit::sampleColor() {
  static const Color sample{0.037, 0.669, 0.894, 1};
  return sample;
}

Color PelloraKit::parameterWallColor() { return parameterWall; }

void PelloraKit::drawFragmentBackground(const Rect& frame) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  // Inset by 2 on every side; the corners at (maxX, minY) and (minX, maxY) are rounded with radius
  // 8, the other two stay square. The outline is filled, then stroked 1 wide.
  const Rect r(frame.minX() + 2, frame.minY() + 2, frame.width() - 4, frame.height() - 4);
  const double c = 8 * kappa;
  BezierPath path;
  path.moveTo({r.minX(), r.minY()});
  path.lineTo({r.maxX() - 8, r.minY()});
  path.curveTo({r.maxX(), r.minY() + 8}, {r.maxX() - 8 + c, r.minY()}, {r.maxX(), r.minY() + 8 - c});
  path.lineTo({r.maxX(), r.maxY()});
  path.lineTo({r.minX() + 8, r.maxY()});
  path.curveTo({r.minX(), r.maxY() - 8}, {r.minX() + 8 - c, r.maxY()}, {r.minX(), r.maxY() - 8 + c});
  path.close();
  fill(*context, path, fragmentFill);
  context->setStrokeColor(fragmentStroke);
  context->setLineWidth(1);
  context->strokePath(path);
}

void PelloraKit::drawParameterWallBackground(const Rect& frame, const Color&) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  context->setFillColor(parameterWall);
  context->fillRect(frame, CompositingOperation::sourceOver);
}

void PelloraKit::drawRoundedSquareMask(const Rect& frame) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  context->setFillColor(Color::black());
  // A 77 × 44 rectangle hung from the frame's top edge at its left side, with y growing upward.
  context->fillRect(Rect(frame.minX(), frame.maxY() - 44, 77, 44), CompositingOperation::sourceOver);
}

void PelloraKit::drawFragmentFrame(const Color& paramColorFrame, const Rect& f, double h) {
  DrawingContext& context = requiredContext();
  context.setFillColor(Color::white());
  context.fillRect(Rect(f.minX() + 2, f.minY() + 2, f.width(), f.height() - 14), CompositingOperation::sourceOver);
  context.setFillColor(paramColorFrame);
  context.fillRect(Rect(f.minX() + 2, f.minY() + 2, 4, f.height() - h - 2), CompositingOperation::sourceOver);
  // The fillet in the inner corner between the bar and the header.
  const Point p{f.minX() + 6, f.maxY() - h - 9};
  // p sits at the bar's right edge, 9 below the header; the bar's top at f.maxY() − h meets the
  // header's bottom exactly.
  BezierPath fillet;
  fillet.moveTo(p);
  fillet.lineTo({p.x, p.y + 9});
  fillet.lineTo({p.x + 9, p.y + 9});
  // Control offsets 4.03 and 4.97 are 9 × (1 − kappa) and 9 × kappa, so this is a quarter circle
  // of radius 9 centred at (p.x + 9, p.y), leaving a concave fillet between bar and header.
  fillet.curveTo(p, {p.x + 4.03, p.y + 9}, {p.x, p.y + 4.97});
  fillet.close();
  fill(context, fillet, paramColorFrame);
  // The header band, its top-left corner rounded.
  const Rect header(f.minX() + 2, f.maxY() - h, f.width(), h);
  // Example: h 20 gives radius 9 and h 10 gives 5, so the corner never takes more than half the
  // band.
  const double radius = std::min(9.0, std::min(header.width(), header.height()) / 2);
  const double c = radius * kappa;
  BezierPath band;
  band.moveTo({header.minX(), header.minY()});
  band.lineTo({header.maxX(), header.minY()});
  band.lineTo({header.maxX(), header.maxY()});
  band.lineTo({header.minX() + radius, header.maxY()});
  band.curveTo({header.minX(), header.maxY() - radius}, {header.minX() + radius - c, header.maxY()},
               {header.minX(), header.maxY() - radius + c});
  band.close();
  fill(context, band, paramColorFrame);
}

void PelloraKit::drawFragmentBottom(const Rect& frame) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  // A 1-unit line along the frame's bottom, inset 16 at each end, its ends rounded by radius 0.5.
  fill(*context, BezierPath::roundedRect(Rect(frame.minX() + 16, frame.minY(), frame.width() - 32, 1), 0.5, 0.5),
       separatorGrey);
}

void PelloraKit::drawFragmentTop(const Rect&) {}

void PelloraKit::drawRightWallBackground(const Rect& frame) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  context->setFillColor(Color{1, 1, 1, 1});
  context->fillRect(frame, CompositingOperation::sourceOver);
}

void PelloraKit::drawPinnedSectionBackground(const Rect& frame) {
  DrawingContext* context = DrawingContext::current();
  if (!context) return;
  // The offset of 2.5 and size reduced by 4 leave insets of 2.5 on the minimum sides and 1.5 on
  // the maximum ones; only the two corners at maxY are rounded.
  const Rect r(frame.minX() + 2.5, frame.minY() + 2.5, frame.width() - 4, frame.height() - 4);
  const double c = 8 * kappa;
  BezierPath path;
  path.moveTo({r.minX(), r.minY()});
  path.lineTo({r.maxX(), r.minY()});
  path.lineTo({r.maxX(), r.maxY() - 8});
  path.curveTo({r.maxX() - 8, r.maxY()}, {r.maxX(), r.maxY() - 8 + c}, {r.maxX() - 8 + c, r.maxY()});
  path.lineTo({r.minX() + 8, r.maxY()});
  path.curveTo({r.minX(), r.maxY() - 8}, {r.minX() + 8 - c, r.maxY()}, {r.minX(), r.maxY() - 8 + c});
  path.close();
  fill(*context, path, pinnedFill());
  // Saving and restoring keep the red stroke, width and bevel join from the drawing that follows.
  context->saveState();
  context->setStrokeColor(pinnedRed);
  context->setLineWidth(1);
  context->setLineJoin(platform::LineJoin::bevel);
  context->strokePath(path);
  context->restoreState();
}

void PelloraKit::drawTextOutputIcon(const Rect& frame, R resizing) {
  drawOnCanvas(64, frame, resizing, [](DrawingContext& context) {
    // In the 64 canvas the sheet spans 9–53 by 9–57; the loops cut 3 columns by 5 rows of 12 × 5
    // openings.
    BezierPath sheet = BezierPath::roundedRect(Rect(9, 9, 44, 48), 5, 5);
    for (double x : {11, 25, 39})
      for (double y : {43, 36, 29, 22, 15}) appendHole(sheet, Rect(x, y, 12, 5));
    fill(context, sheet, Color::black());
  });
}

void PelloraKit::drawTablePreviewIcon(const Rect& frame, R resizing) {
  drawOnCanvas(64, frame, resizing, [](DrawingContext& context) {
    BezierPath page;
    // Three 33-wide lines and a shorter 26-wide one are cut out of the page, and the folded corner
    // fills the cut.
    appendPage(page, Rect(9, 9, 44, 48), 5, 41, 46, 4);
    for (double y : {38, 32, 26}) appendHole(page, Rect(14, y, 33, 3));
    appendHole(page, Rect(14, 20, 26, 3));
    fill(context, page, Color::black());
    fill(context, foldedCorner(42, 57, 52, 47, 4), Color::black());
  });
}

void PelloraKit::drawTextOutputIconMini(const Rect& frame, R resizing) {
  drawOnCanvas(19, frame, resizing, [](DrawingContext& context) {
    BezierPath page;
    appendPage(page, Rect(3, 1, 13, 16), 3, 10, 11, 3);
    appendHole(page, Rect(5, 8, 8, 1));
    appendHole(page, Rect(5, 6, 8, 1));
    appendHole(page, Rect(5, 4, 4, 1));
    fill(context, page, parameterWall);
    fill(context, foldedCorner(11, 17, 16, 12, 2), parameterWall);
  });
}

void PelloraKit::drawTablePreviewIconMini(const Rect& frame, R resizing) {
  drawOnCanvas(19, frame, resizing, [](DrawingContext& context) {
    BezierPath sheet = BezierPath::roundedRect(Rect(2, 1, 15, 16), 3, 3);
    // A 3 × 3 grid of 3 × 2 openings cut out of the sheet.
    for (double x : {4, 8, 12})
      for (double y : {9, 6, 3}) appendHole(sheet, Rect(x, y, 3, 2));
    fill(context, sheet, parameterWall);
  });
}

namespace {
// A black rounded square with light grey cells on it.
void drawGrid(DrawingContext& context, const Rect& square, std::initializer_list<double> xs,
              std::initializer_list<double> ys) {
  // Unlike the openings of the other icons, cells are painted light grey on top, so the black does
  // not show through them.
  fill(context, BezierPath::roundedRect(square, 3, 3), Color::black());
  BezierPath cells;
  // Each x with each y: drawTablePreviewIconMini2 gets 3 columns by 4 rows of 4 × 2 cells.
  for (double x : xs)
    for (double y : ys) cells.appendRect(Rect(x, y, 4, 2));
  fill(context, cells, lightGrey);
}

// A black page with light grey lines on it and a black folded corner.
void drawLinedPage(DrawingContext& context, const Rect& page, double cutX, double cutY, double lineLeft,
                   double lineRight, double shortRight, std::initializer_list<double> ys, double shortY,
                   const Rect& corner) {
  BezierPath outline;
  // Radius and bend are fixed at 3 for both lined pages.
  appendPage(outline, page, 3, cutX, cutY, 3);
  fill(context, outline, Color::black());
  BezierPath lines;
  for (double y : ys) lines.appendRect(Rect(lineLeft, y, lineRight - lineLeft, 1));
  // The last line is the shorter one, ending at shortRight.
  lines.appendRect(Rect(lineLeft, shortY, shortRight - lineLeft, 1));
  fill(context, lines, lightGrey);
  // The corner rect is turned into foldedCorner's (left, top, right, bottom): Rect(16,17,5,5)
  // becomes (16, 22, 21, 17).
  fill(context, foldedCorner(corner.minX(), corner.maxY(), corner.maxX(), corner.minY(), 2), Color::black());
}
}  // namespace

// The grid spans 5–21 by 3–19 in the 24 canvas.
void PelloraKit::drawTablePreviewIconMini2(const Rect& frame, R resizing) {
  drawOnCanvas(24, frame, resizing,
               [](DrawingContext& context) { drawGrid(context, Rect(5, 3, 16, 16), {6, 11, 16}, {5, 8, 11, 14}); });
}

void PelloraKit::drawTextOutputIconMini2(const Rect& frame, R resizing) {
  drawOnCanvas(24, frame, resizing, [](DrawingContext& context) {
    // Page 5–21 by 2–22 with its cut at (15,16); lines run from x 7 to 19, the short one to 14.
    drawLinedPage(context, Rect(5, 2, 16, 20), 15, 16, 7, 19, 14, {12, 10, 8}, 6, Rect(16, 17, 5, 5));
  });
}

void PelloraKit::drawTablePreviewIconMini3(const Rect& frame, R resizing) {
  drawOnCanvas(19, frame, resizing,
               [](DrawingContext& context) { drawGrid(context, Rect(1, 1, 16, 16), {2, 7, 12}, {3, 6, 9, 12}); });
}

void PelloraKit::drawTextOutputIconMini3(const Rect& frame, R resizing) {
  drawOnCanvas(19, frame, resizing, [](DrawingContext& context) {
    drawLinedPage(context, Rect(1, 1, 16, 16), 11, 11, 3, 15, 10, {9, 7, 5}, 3, Rect(12, 12, 5, 5));
  });
}

void PelloraKit::drawActionIcon(const Rect& frame, R resizing) {
  drawOnCanvas(24, frame, resizing, [](DrawingContext& context) {
    // A round tail, a shaft from x 4 to 20 and a triangular head with its tip at (23,13), filled
    // black as one path.
    BezierPath arrow = BezierPath::oval(Rect(2, 10, 6, 6));
    arrow.appendRect(Rect(4, 12, 16, 2));
    arrow.moveTo({23, 13});
    arrow.lineTo({17, 16.9});
    arrow.lineTo({17, 9.1});
    arrow.close();
    fill(context, arrow, Color::black());
  });
}

void PelloraKit::drawLeftSignBackground(const Rect& frame, R resizing, const Color& fillColor) {
  drawOnCanvas(18, frame, resizing, [&fillColor](DrawingContext& context) {
    // A full circle plus a rectangle over its left part: round on the right, square on the left.
    BezierPath cap = BezierPath::oval(Rect(0, 0, 18, 18));
    cap.appendRect(Rect(0, 0, 10, 18));
    fill(context, cap, fillColor);
  });
}

void PelloraKit::drawRightCompassBackground(const Rect& frame, R resizing, const Color& fillColor) {
  drawOnCanvas(18, frame, resizing, [&fillColor](DrawingContext& context) {
    BezierPath cap = BezierPath::oval(Rect(0, 0, 18, 18));
    // The rectangle covers the right part instead: round on the left, square on the right.
    cap.appendRect(Rect(8, 0, 10, 18));
    fill(context, cap, fillColor);
  });
}

ImagePtr PelloraKit::imageOfFragmentBackground(Size imageSize) {
  // Not cached: each call makes a new image at the size asked for.
  return platform::Image::withDrawingHandler(imageSize, false, [imageSize](const Rect&) {
    drawFragmentBackground(Rect({0, 0}, imageSize));
    return true;
  });
}

ImagePtr PelloraKit::imageOfRoundedSquareMask(Size imageSize) {
  return platform::Image::withDrawingHandler(imageSize, false, [imageSize](const Rect&) {
    drawRoundedSquareMask(Rect({0, 0}, imageSize));
    return true;
  });
}

// Each image side equals its drawer's canvas (64, 19 or 24), so when drawn into the image's own
// bounds apply leaves the canvas unchanged and the icon is drawn at scale 1.
ImagePtr PelloraKit::imageOfTextOutputIcon() { return cachedImage(Cache::imageOfTextOutputIcon, 64, drawTextOutputIcon); }
ImagePtr PelloraKit::imageOfTablePreviewIcon() {
  return cachedImage(Cache::imageOfTablePreviewIcon, 64, drawTablePreviewIcon);
}
ImagePtr PelloraKit::imageOfTextOutputIconMini() {
  return cachedImage(Cache::imageOfTextOutputIconMini, 19, drawTextOutputIconMini);
}
ImagePtr PelloraKit::imageOfTablePreviewIconMini() {
  return cachedImage(Cache::imageOfTablePreviewIconMini, 19, drawTablePreviewIconMini);
}
ImagePtr PelloraKit::imageOfTablePreviewIconMini2() {
  return cachedImage(Cache::imageOfTablePreviewIconMini2, 24, drawTablePreviewIconMini2);
}
ImagePtr PelloraKit::imageOfTextOutputIconMini2() {
  return cachedImage(Cache::imageOfTextOutputIconMini2, 24, drawTextOutputIconMini2);
}
ImagePtr PelloraKit::imageOfTablePreviewIconMini3() {
  return cachedImage(Cache::imageOfTablePreviewIconMini3, 19, drawTablePreviewIconMini3);
}
ImagePtr PelloraKit::imageOfTextOutputIconMini3() {
  return cachedImage(Cache::imageOfTextOutputIconMini3, 19, drawTextOutputIconMini3);
}

}  // namespace pellora
