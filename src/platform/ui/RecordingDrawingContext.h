/*
 * Declares a drawing context whose calls leave lines of text in operations(); it keeps only the
 * fill, stroke and compositing operation as state, on a stack pushed by saveState and popped by
 * restoreState.
 */
#pragma once
// A drawing context that writes each call down as one line of text, for tests, for example
//   "setFillColor 1 0 0 1", "fillRect {{0, 0}, {10, 5}} sourceOver",
//   "fillPath nonZero M 0 0 L 10 0 C 1 2 3 4 5 6 Z".
#include <string>
#include <vector>

#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

class RecordingDrawingContext : public DrawingContext {
 public:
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
  // Set by setCompositingOperation and brought back by restoreState; fillRect and drawImage write
  // their own argument instead.
  CompositingOperation compositingOperation() const override { return state_.operation; }
  void setCompositingOperation(CompositingOperation operation) override;
  void fillRect(const Rect& rect, CompositingOperation operation) override;
  void frameRect(const Rect& rect, double width) override;
  void fillPath(const BezierPath& path, WindingRule rule) override;
  void strokePath(const BezierPath& path) override;
  void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) override;
  void drawImage(const Image& image, const Rect& in, const Rect& from, CompositingOperation operation, double fraction,
                 const std::optional<Color>& tint) override;

  const std::vector<std::string>& operations() const { return operations_; }
  // Empties the log only; the current state and the saved stack stay.
  void clear() { operations_.clear(); }
  Color fillColor() const { return state_.fill; }
  Color strokeColor() const { return state_.stroke; }

  // The same text the recorded lines use, so expected lines can be built from a colour or path.
  static std::string describe(const Color& color);
  static std::string describe(const BezierPath& path);

 private:
  // Only these three fields are saved and restored.
  struct State {
    Color fill = Color::black();
    Color stroke = Color::black();
    CompositingOperation operation = CompositingOperation::sourceOver;
  };
  State state_;
  std::vector<State> saved_;
  std::vector<std::string> operations_;
};

}  // namespace pellora::platform
