#pragma once
// Where views and artwork draw: a painter on screen or into an image, or a recorder in tests.
// Coordinates are user-space points; the owner of the context sets it up in the drawing view's
// coordinates (y up unless the view is flipped). One context is current while a view draws.
#include <optional>
#include <string>

#include "platform/core/FunctionRef.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace pellora::platform {

class Image;

enum class CompositingOperation { clear, copy, sourceOver };
enum class WindingRule { nonZero, evenOdd };
enum class LineJoin { miter, round, bevel };

class DrawingContext {
 public:
  virtual ~DrawingContext() = default;

  // Graphics state: colours, line settings, compositing, transform and clip.
  virtual void saveState() = 0;
  virtual void restoreState() = 0;
  virtual void translate(double dx, double dy) = 0;
  virtual void scale(double sx, double sy) = 0;
  virtual void clipToRect(const Rect& rect) = 0;
  // Narrows the clip to the inside of the path; restoreState() widens it again.
  virtual void clipToPath(const BezierPath& path, WindingRule rule) = 0;
  virtual void setFillColor(const Color& color) = 0;
  virtual void setStrokeColor(const Color& color) = 0;
  virtual void setLineWidth(double width) = 0;
  virtual void setLineJoin(LineJoin join) = 0;
  virtual CompositingOperation compositingOperation() const = 0;
  virtual void setCompositingOperation(CompositingOperation operation) = 0;

  // Fills with the fill colour using the given compositing.
  virtual void fillRect(const Rect& rect, CompositingOperation operation) = 0;
  // Strokes the rectangle's inside edge with the stroke colour, `width` points wide.
  virtual void frameRect(const Rect& rect, double width) = 0;
  virtual void fillPath(const BezierPath& path, WindingRule rule) = 0;
  virtual void strokePath(const BezierPath& path) = 0;
  // One line of text, upright whichever way y runs, from the rectangle's upper-left corner (the
  // maximum y unless the view is flipped).
  virtual void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) = 0;
  // The part `from` of the image (in its points; empty: all of it) scaled into `in`, upright
  // whichever way y runs, at `fraction` opacity; with a tint, the image's shape in that colour.
  virtual void drawImage(const Image& image, const Rect& in, const Rect& from, CompositingOperation operation,
                         double fraction, const std::optional<Color>& tint) = 0;
  // Draws what `paint` draws into `rect` (in the picture's own coordinates: origin at the rect's
  // lower-left corner, y up). A context may keep the picture under `key` and draw it again for
  // the same key without calling `paint`: for many copies of one artwork, such as map markers.
  virtual void drawCached(const std::string& key, const Rect& rect, FunctionRef<void(DrawingContext&)> paint);
  // Runs `paint` with the origin moved by (dx, dy), then puts back the transform and the colour,
  // line and compositing settings. `paint` must not narrow the clip: a context may skip saving
  // it, which is cheaper when many small things are drawn, such as map markers.
  virtual void drawTranslated(double dx, double dy, FunctionRef<void()> paint);

  // The context views draw into now, or null outside drawing.
  static DrawingContext* current();

  // Makes a context current for the life of the scope; scopes nest.
  class Scope {
   public:
    explicit Scope(DrawingContext& context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    DrawingContext* previous_;
  };
};

}  // namespace pellora::platform
