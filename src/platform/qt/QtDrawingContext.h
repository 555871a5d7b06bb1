#pragma once
// The drawing context over a QPainter: views draw on screen and into images through it. The owner
// sets the painter up in the drawing view's coordinates (y up unless the view is flipped).
#include <QPainter>
#include <vector>

#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

class QtDrawingContext : public DrawingContext {
 public:
  explicit QtDrawingContext(QPainter& painter);

  void saveState() override;
  void restoreState() override;
  void translate(double dx, double dy) override;
  void scale(double sx, double sy) override;
  void clipToRect(const Rect& rect) override;
  void clipToPath(const BezierPath& path, WindingRule rule) override;
  void setFillColor(const Color& color) override;
  void setStrokeColor(const Color& color) override;
  void setLineWidth(double width) override;
  void setLineJoin(LineJoin join) override;
  CompositingOperation compositingOperation() const override { return state_.operation; }
  void setCompositingOperation(CompositingOperation operation) override;
  void fillRect(const Rect& rect, CompositingOperation operation) override;
  void frameRect(const Rect& rect, double width) override;
  void fillPath(const BezierPath& path, WindingRule rule) override;
  void strokePath(const BezierPath& path) override;
  void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) override;
  void drawImage(const Image& image, const Rect& in, const Rect& from, CompositingOperation operation, double fraction,
                 const std::optional<Color>& tint) override;
  // Pictures are kept per key and pixel ratio for the whole process (main thread), up to a bound.
  void drawCached(const std::string& key, const Rect& rect, FunctionRef<void(DrawingContext&)> paint) override;
  // Keeps the transform and the settings aside instead of saving the whole painter.
  void drawTranslated(double dx, double dy, FunctionRef<void()> paint) override;

 private:
  struct State {
    Color fill = Color::black();
    Color stroke = Color::black();
    double lineWidth = 1;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    CompositingOperation operation = CompositingOperation::sourceOver;
  };
  void applyCompositing(CompositingOperation operation);

  QPainter& painter_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace pellora::platform
