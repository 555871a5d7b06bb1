/*
 * Paints annotation views straight onto the map's context and keeps titles from covering one
 * another. AnnotationDrawing holds the titles already placed in map coordinates, bucketed by a
 * 64-point grid, so a new claim checks only nearby rectangles. MarkerAnnotationView::draw runs
 * once per pass. In the markers pass it draws a cached balloon picture keyed by its look. In the
 * measure and titles passes it reserves a cluster's count badge, then claims room for its title
 * and subtitle. Text measurements, picture keys and badge sizes are cached in mutable members so
 * repeated frames redo little work.
 */
#include "platform/map/AnnotationView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/map/MapPalette.h"
#include "platform/map/MapView.h"
#include "platform/map/MarkerGlyphs.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace pellora::platform {

// The annotation is held as a weak pointer, so annotation() returns null once every shared owner
// has let it go.
AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : annotation_(annotation), reuseIdentifier_(std::move(reuseIdentifier)) {}

AnnotationView::~AnnotationView() = default;

void AnnotationView::setHidden(bool hidden) {
  hidden_ = hidden;
  changed();
}

void AnnotationView::setClusteringIdentifier(std::optional<std::string> identifier) {
  clusteringIdentifier_ = std::move(identifier);
}

void AnnotationView::changed() const {
  // Off a map this does nothing, so setters on a view not yet shown only store the value.
  if (map_ != nullptr) map_->annotationViewDidChange();
}

Rect AnnotationView::frame() const { return map_ != nullptr ? map_->frameOfView(*this) : Rect(); }

bool AnnotationView::contains(Point point, const View* view) const {
  if (map_ == nullptr) return false;
  // The point is first brought into the map view's coordinates, the same space frame() is in.
  return frame().contains(map_->convertPointFromView(point, view));
}

Window* AnnotationView::window() const { return map_ != nullptr ? map_->window() : nullptr; }

namespace {
// Side, in points, of the square grid cells titles are bucketed by.
constexpr double titleCell = 64;

// The grid cells a rectangle touches.
template <class Visit>
void forEachCell(const Rect& rect, const Visit& visit) {
  // floor rounds negative positions toward the lower cell: -10 gives cell -1, 70 gives cell 1.
  const auto first = [](double at) { return static_cast<std::int64_t>(std::floor(at / titleCell)); };
  for (std::int64_t column = first(rect.minX()); column <= first(rect.maxX()); ++column) {
    for (std::int64_t row = first(rect.minY()); row <= first(rect.maxY()); ++row) {
      // The column fills the upper 32 bits and the row the lower 32, masked so a negative row does
      // not set the upper bits; column 1, row 3 gives 0x100000003.
      visit((column << 32) ^ (row & 0xffffffff));
    }
  }
}
}  // namespace

bool AnnotationDrawing::claimTitle(const Rect& rect) {
  // The claim works in map coordinates, like the stored titles, by adding the drawing view's
  // origin.
  const Rect placed(rect.minX() + origin.x, rect.minY() + origin.y, rect.width(), rect.height());
  // The selected view's title skips the check and always takes its space, covering whatever is
  // there.
  if (!selected) {
    bool free = true;
    forEachCell(placed, [&](std::int64_t cell) {
      const auto found = titleCells.find(cell);
      // After one overlap is found the remaining cells are skipped; cells holding no title are
      // skipped too.
      if (!free || found == titleCells.end()) return;
      for (const std::size_t index : found->second) {
        if (!titles[index].intersection(placed).isEmpty()) {
          free = false;
          return;
        }
      }
    });
    if (!free) return false;
  }
  // takeSpace gets the rectangle in view coordinates, since it adds the origin itself.
  takeSpace(rect);
  return true;
}

void AnnotationDrawing::takeSpace(const Rect& rect) {
  const Rect placed(rect.minX() + origin.x, rect.minY() + origin.y, rect.width(), rect.height());
  // Every touched cell records the index the rectangle is about to get in titles, which is why it
  // is pushed afterwards.
  forEachCell(placed, [&](std::int64_t cell) { titleCells[cell].push_back(titles.size()); });
  titles.push_back(placed);
}

void AnnotationDrawing::clearTitles() {
  // Both are cleared together, because the cells hold indices into titles.
  titles.clear();
  titleCells.clear();
}

void AnnotationDrawing::noteMarker(const Rect& rect) {
  markers.emplace_back(rect.minX() + origin.x, rect.minY() + origin.y, rect.width(), rect.height());
}

// A plain view shows nothing of its own.
void AnnotationView::draw(DrawingContext&, AnnotationDrawing&) const {}

void MarkerAnnotationView::setMarkerTintColor(const Color& color) {
  markerTint_ = color;
  // Clearing the cached key makes pictureKey rebuild it, so markers with the new tint get their
  // own cached picture.
  pictureKey_.clear();
  changed();
}

void MarkerAnnotationView::setGlyphTintColor(const Color& color) {
  glyphTint_ = color;
  pictureKey_.clear();
  changed();
}

void MarkerAnnotationView::setGlyphSymbolName(std::string name) {
  glyph_ = std::move(name);
  pictureKey_.clear();
  changed();
}

void MarkerAnnotationView::setTitleVisibility(FeatureVisibility visibility) {
  titleVisibility_ = visibility;
  // The visibilities are not part of the picture key, so the key is left alone here.
  changed();
}

void MarkerAnnotationView::setSubtitleVisibility(FeatureVisibility visibility) {
  subtitleVisibility_ = visibility;
  changed();
}

// Selection enlarges the marker, which also changes its picture key and its title's position.
Size MarkerAnnotationView::size() const { return isSelected() ? Size{40, 52} : Size{28, 36}; }

namespace {
constexpr double titleWidth = 120;

bool shows(FeatureVisibility visibility, bool selected) {
  // Hidden never shows, adaptive shows only while selected, and visible always shows.
  return visibility == FeatureVisibility::visible || (visibility == FeatureVisibility::adaptive && selected);
}

}  // namespace

// Measured once for a text: every frame places the titles twice.
const MarkerAnnotationView::LineLayout& MarkerAnnotationView::LineLayout::of(const std::string& text,
                                                                             const Font& font) {
  // The text is cut and measured again only on first use or when the text differs from the last
  // one.
  if (!measured || text != this->text) {
    this->text = text;
    shown = TextLayout::truncated(text, font, titleWidth, LineBreakMode::byTruncatingTail);
    size = TextLayout::boundingSize(shown, font);
    measured = true;
  }
  return *this;
}

namespace {
// One line of text centred on x, its top at `top`, over a soft backing; nothing where it would
// cover another title. Returns the height taken.
double drawCentredLine(DrawingContext& context, const MarkerAnnotationView::LineLayout& line, const Font& font,
                       const Color& color, AnnotationDrawing& drawing, double x, double top) {
  const MapPalette& palette = drawing.palette;
  const std::string& shown = line.shown;
  const Size size = line.size;
  // With y up the box hangs below `top`. A 14-point-high line at top -2 spans y -16 to -2, centred
  // on x.
  const Rect box(x - size.width / 2, top - size.height, size.width, size.height);
  // The claim is 3 points wider on each side to cover the rounded backing. A refused claim returns
  // 0 and draws nothing.
  if (!drawing.claimTitle(Rect(box.minX() - 3, box.minY(), box.width() + 6, box.height()))) return 0;
  // While measuring, the space is claimed but nothing is painted.
  if (drawing.pass == AnnotationDrawing::Pass::measure) return size.height;
  context.setFillColor(palette.labelBackground);
  context.fillPath(BezierPath::roundedRect(Rect(box.minX() - 3, box.minY(), box.width() + 6, box.height()), 3, 3),
                   WindingRule::nonZero);
  context.drawText(shown, box, font, color);
  return size.height;
}

// The number of members, in a small badge over the marker's upper right: its frame, in the
// marker's coordinates.
Rect countBadgeFrame(Size text, Size marker) {
  // The badge is at least as wide as it is tall, so short counts give a circle. Its centre sits 2
  // points left of the marker's right edge, and its top 2 points above the marker. Text 6 by 12 on
  // a 28 by 36 marker gives the rectangle (19, 24, 14, 14).
  const Size size = text;
  const double height = size.height + 2;
  const double width = std::max(height, size.width + 8);
  return Rect(marker.width - width / 2 - 2, marker.height - height + 2, width, height);
}

void drawCountBadge(DrawingContext& context, std::size_t count, const Rect& badge) {
  const Font font = Font::boldSystemFont(10);
  const std::string text = std::to_string(count);
  const Size size = TextLayout::boundingSize(text, font);
  const double height = badge.height();
  context.setFillColor(Color::white());
  context.fillPath(BezierPath::roundedRect(badge, height / 2, height / 2), WindingRule::nonZero);
  context.setStrokeColor(Color{0, 0, 0, 0.35});
  context.setLineWidth(0.5);
  context.strokePath(BezierPath::roundedRect(badge, height / 2, height / 2));
  // The number is centred across the badge, its top 1 point below the badge's top.
  context.drawText(text, Rect(badge.midX() - size.width / 2, badge.maxY() - 1 - size.height, size.width, size.height),
                   font, Color{0.1, 0.1, 0.1, 1});
}
}  // namespace

const std::string& MarkerAnnotationView::pictureKey(const MapPalette& palette) const {
  // The cached key is reused while the palette object and selection are unchanged; the setters
  // empty it to force a rebuild.
  if (keyPalette_ == &palette && keySelected_ == isSelected() && !pictureKey_.empty()) return pictureKey_;
  keyPalette_ = &palette;
  keySelected_ = isSelected();
  std::string key = "marker " + glyph_;
  // Balloon tint, glyph tint and outline or selection ring, in that order.
  for (const Color& color : {markerTint_, glyphTint_, isSelected() ? palette.selectionRing : palette.markerOutline}) {
    const Color shown = color.resolved();  // a system colour's light or dark value
    for (const double component : {shown.red, shown.green, shown.blue, shown.alpha}) {
      // Each component is rounded to 0 to 255, so colours that round alike share one cached
      // picture.
      key += ' ' + std::to_string(std::lround(component * 255));
    }
  }
  // The suffix keeps selected and unselected pictures apart even when their colours match.
  pictureKey_ = key + (isSelected() ? " selected" : "");
  return pictureKey_;
}

void MarkerAnnotationView::draw(DrawingContext& context, AnnotationDrawing& drawing) const {
  const MapPalette& palette = drawing.palette;
  const Size box = size();
  const double radius = box.width / 2;
  const std::shared_ptr<Annotation> shown = annotation();
  const auto* cluster = dynamic_cast<const ClusterAnnotation*>(shown.get());
  // A non-cluster annotation has count 0, and no badge is drawn for it.
  const std::size_t count = cluster != nullptr ? cluster->memberAnnotations().size() : 0;

  // The balloon and its glyph are one picture, the same for every marker that looks alike.
  constexpr double pad = 3;
  // The picture is padded by 3 points on every side. The closure translates back by the pad, so
  // the balloon is built in the view's own coordinates.
  const Rect picture(-pad, -pad, box.width + 2 * pad, box.height + 2 * pad);
  if (drawing.pass == AnnotationDrawing::Pass::markers) {
    context.drawCached(pictureKey(palette), picture, [&](DrawingContext& canvas) {
      canvas.translate(pad, pad);
      // The round part's centre is one radius below the top, and the tip is at (radius, 0).
      const Point centre{radius, box.height - radius};
      const BezierPath balloon = markerBalloonPath(centre, radius, Point{radius, 0});
      canvas.setFillColor(markerTint_);
      canvas.fillPath(balloon, WindingRule::nonZero);
      canvas.setStrokeColor(isSelected() ? palette.selectionRing : palette.markerOutline);
      canvas.setLineWidth(isSelected() ? 1.5 : 1);
      canvas.strokePath(balloon);
      drawMarkerGlyph(canvas, glyph_, Rect(centre.x - radius * 0.55, centre.y - radius * 0.55, radius * 1.1, radius * 1.1),
                      glyphTint_);
    });
    // The markers pass draws only the balloon picture; badges and text belong to the other passes.
    return;
  }
  // The count badge lies over markers and titles alike, so that a marker covering the cluster
  // (a pin at the same place) still shows that files lie beneath; no later title covers it.
  if (cluster != nullptr) {
    // The badge text is measured again only when the member count changes.
    if (badgeCount_ != count) {
      badgeCount_ = count;
      badgeText_ = TextLayout::boundingSize(std::to_string(count), Font::boldSystemFont(10));
    }
    const Rect badge = countBadgeFrame(badgeText_, box);
    // The badge is reserved before this view's title claims space, so that title cannot cover its
    // own badge either.
    drawing.takeSpace(badge);
    if (drawing.pass == AnnotationDrawing::Pass::measure) {
      // The measured marker area includes the badge, so the map's labels avoid it too.
      drawing.noteMarker(Rect(0, 0, box.width, box.height).unionWith(badge));
    } else {
      const Rect area(badge.minX() - 1, badge.minY() - 1, badge.width() + 2, badge.height() + 2);
      // Badges are cached by count, so every cluster showing the same number shares one picture,
      // drawn 1 point larger on each side.
      context.drawCached("count badge " + std::to_string(count), area, [&](DrawingContext& canvas) {
        canvas.translate(1, 1);
        drawCountBadge(canvas, count, Rect(0, 0, badge.width(), badge.height()));
      });
    }
  } else if (drawing.pass == AnnotationDrawing::Pass::measure) {
    drawing.noteMarker(Rect(0, 0, box.width, box.height));
  }

  // A view whose annotation is gone draws no text.
  if (!shown) return;
  // Text begins 2 points below the marker's tip.
  double top = -2;
  // The texts are asked for only where they show: a cluster makes its title each time.
  const std::string title = shows(titleVisibility_, isSelected()) ? shown->title() : std::string();
  if (!title.empty()) {
    const Font font = Font::boldSystemFont(11);
    const double height = drawCentredLine(context, titleLayout_.of(title, font), font, palette.placeLabel, drawing,
                                          radius, top);
    if (height == 0) return;  // no subtitle under a title that is not shown
    top -= height;
  }
  const std::string subtitle = shows(subtitleVisibility_, isSelected()) ? shown->subtitle() : std::string();
  if (!subtitle.empty()) {
    const Font font = Font::systemFont(10);
    // The subtitle sits 1 point below the title. Whether it was drawn does not matter, as nothing
    // comes after it.
    drawCentredLine(context, subtitleLayout_.of(subtitle, font), font, palette.placeLabel, drawing, radius, top - 1);
  }
}

}  // namespace pellora::platform
