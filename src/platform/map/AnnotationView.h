#pragma once
// How the map shows an annotation: painted by the map (not a view of the tree each), so that
// thousands of markers stay cheap. The map asks its delegate for one view per standalone
// annotation and per cluster, and keeps views of removed or clustered annotations for reuse.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "platform/map/Annotation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace pellora::platform {

class DrawingContext;
class MapView;
class View;
class Window;
struct MapPalette;

enum class FeatureVisibility { hidden, adaptive, visible };

// What one frame's annotation views share while they draw: where titles already are, so that a
// later title does not cover an earlier one (the selected view's title always shows). A frame
// goes through the views three times: to measure where markers and titles will be (so that the
// map's own labels give way to them; nothing is drawn, and the context is not moved to the view),
// to paint the markers, and to paint the clusters' count badges and the titles over them.
struct AnnotationDrawing {
  enum class Pass { measure, markers, titles };

  const MapPalette& palette;
  Point origin;  // the drawing view's origin in the map's coordinates
  std::vector<Rect> titles;  // in the map's coordinates
  bool selected = false;
  Pass pass = Pass::markers;
  std::vector<Rect> markers;  // measured, in the map's coordinates
  // The titles by the cells of a grid they touch, so that a claim looks only at its neighbours.
  std::unordered_map<std::int64_t, std::vector<std::size_t>> titleCells = {};

  void clearTitles();

  // Takes the rectangle (in the view's coordinates) for a title; false when it would cover one.
  bool claimTitle(const Rect& rect);
  // Takes the rectangle (in the view's coordinates) whatever lies there: no later title covers it.
  void takeSpace(const Rect& rect);
  // Notes the rectangle (in the view's coordinates) a marker covers, while measuring.
  void noteMarker(const Rect& rect);
};

class AnnotationView {
 public:
  AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
  virtual ~AnnotationView();

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  std::shared_ptr<Annotation> annotation() const { return annotation_.lock(); }
  void setAnnotation(const std::shared_ptr<Annotation>& annotation) { annotation_ = annotation; }

  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  bool isSelected() const { return selected_; }
  // Views that share an identifier are gathered into clusters; none never clusters.
  const std::optional<std::string>& clusteringIdentifier() const { return clusteringIdentifier_; }
  void setClusteringIdentifier(std::optional<std::string> identifier);

  // In the map view's coordinates, the tip at the annotation's point; empty off a map.
  Rect frame() const;
  // Whether the point, in `view`'s coordinates (null: the window's), lies in the frame.
  bool contains(Point point, const View* view) const;
  // The window of the map the view is shown on, if any.
  Window* window() const;
  MapView* mapView() const { return map_; }

  // Paints the view with its frame's origin at (0, 0), y up.
  virtual void draw(DrawingContext& context, AnnotationDrawing& drawing) const;
  virtual Size size() const { return Size{28, 36}; }

 protected:
  void changed() const;

 private:
  friend class MapView;
  std::weak_ptr<Annotation> annotation_;
  std::string reuseIdentifier_;
  std::optional<std::string> clusteringIdentifier_;
  bool hidden_ = false;
  bool selected_ = false;
  MapView* map_ = nullptr;
};

// A balloon with a glyph, tinted, with the title below it.
class MarkerAnnotationView : public AnnotationView {
 public:
  using AnnotationView::AnnotationView;

  Color markerTintColor() const { return markerTint_; }
  void setMarkerTintColor(const Color& color);
  Color glyphTintColor() const { return glyphTint_; }
  void setGlyphTintColor(const Color& color);
  // A symbol name ("photo", "photo.stack", "mappin.circle.fill"); empty: a dot.
  const std::string& glyphSymbolName() const { return glyph_; }
  void setGlyphSymbolName(std::string name);
  // Adaptive shows the text only while the view is selected.
  FeatureVisibility titleVisibility() const { return titleVisibility_; }
  void setTitleVisibility(FeatureVisibility visibility);
  FeatureVisibility subtitleVisibility() const { return subtitleVisibility_; }
  void setSubtitleVisibility(FeatureVisibility visibility);

  void draw(DrawingContext& context, AnnotationDrawing& drawing) const override;
  Size size() const override;

  // A line of text as shown under the marker: cut to fit, and its size.
  struct LineLayout {
    const LineLayout& of(const std::string& text, const Font& font);
    std::string text;
    std::string shown;
    Size size;
    bool measured = false;
  };

 private:
  const std::string& pictureKey(const MapPalette& palette) const;

  // Worked out for the last look and text drawn.
  mutable std::string pictureKey_;
  mutable const MapPalette* keyPalette_ = nullptr;
  mutable bool keySelected_ = false;
  mutable LineLayout titleLayout_;
  mutable LineLayout subtitleLayout_;
  mutable std::size_t badgeCount_ = 0;
  mutable Size badgeText_;

  Color markerTint_{1.0, 0.23, 0.19, 1};  // the default balloon's red
  Color glyphTint_ = Color::white();
  std::string glyph_;
  FeatureVisibility titleVisibility_ = FeatureVisibility::adaptive;
  FeatureVisibility subtitleVisibility_ = FeatureVisibility::adaptive;
};

}  // namespace pellora::platform
