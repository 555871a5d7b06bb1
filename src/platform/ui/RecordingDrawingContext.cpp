/*
 * Turns each drawing call into one text line appended to operations_, numbers through formatNumber
 * and rectangles through toString. Only fill, stroke and compositing operation live in state_,
 * which saveState and restoreState push and pop as a stack; translate, scale, clips, line width
 * and line join are written down and change nothing else. The describe helpers are static so tests
 * can build the lines they expect.
 */
#include "platform/ui/RecordingDrawingContext.h"

#include "platform/ui/Image.h"

namespace pellora::platform {

namespace {
std::string operationName(CompositingOperation operation) {
  switch (operation) {
    case CompositingOperation::clear: return "clear";
    case CompositingOperation::copy: return "copy";
    case CompositingOperation::sourceOver: return "sourceOver";
  }
  // Written for a value outside the enum.
  return "?";
}

// x, then y, with one space between.
std::string point(Point p) { return formatNumber(p.x) + " " + formatNumber(p.y); }
}  // namespace

std::string RecordingDrawingContext::describe(const Color& shown) {
  // The components written are those of the resolved colour, not of the colour as passed.
  const Color color = shown.resolved();
  return formatNumber(color.red) + " " + formatNumber(color.green) + " " + formatNumber(color.blue) + " " +
         formatNumber(color.alpha);
}

std::string RecordingDrawingContext::describe(const BezierPath& path) {
  std::string text;
  for (const auto& element : path.elements()) {
    // Spaces go only between elements; an empty path gives an empty string, so fillPath writes
    // "fillPath nonZero " with nothing after it.
    if (!text.empty()) text += " ";
    switch (element.type) {
      case BezierPath::ElementType::moveTo: text += "M " + point(element.points[0]); break;
      case BezierPath::ElementType::lineTo: text += "L " + point(element.points[0]); break;
      case BezierPath::ElementType::curveTo:
        // A curve writes its three points in stored order: points[0], points[1], points[2].
        text += "C " + point(element.points[0]) + " " + point(element.points[1]) + " " + point(element.points[2]);
        break;
      case BezierPath::ElementType::close: text += "Z"; break;
    }
  }
  return text;
}

void RecordingDrawingContext::saveState() {
  saved_.push_back(state_);
  operations_.push_back("saveState");
}

void RecordingDrawingContext::restoreState() {
  // A restore with nothing saved keeps the state yet is still written down, so unbalanced pairs
  // show in the log.
  if (!saved_.empty()) {
    state_ = saved_.back();
    saved_.pop_back();
  }
  operations_.push_back("restoreState");
}

void RecordingDrawingContext::translate(double dx, double dy) {
  // No transform is kept: later calls are written in the coordinates the caller passed.
  operations_.push_back("translate " + formatNumber(dx) + " " + formatNumber(dy));
}

void RecordingDrawingContext::scale(double sx, double sy) {
  operations_.push_back("scale " + formatNumber(sx) + " " + formatNumber(sy));
}

void RecordingDrawingContext::clipToRect(const Rect& rect) { operations_.push_back("clipToRect " + toString(rect)); }

void RecordingDrawingContext::clipToPath(const BezierPath& path, WindingRule rule) {
  // Only the rule and the element count are written, not the path's points.
  operations_.push_back(std::string("clipToPath ") + (rule == WindingRule::evenOdd ? "evenOdd " : "nonZero ") +
                        std::to_string(path.elements().size()) + " elements");
}

void RecordingDrawingContext::setFillColor(const Color& color) {
  // Kept in state_ as well, so fillColor() answers with it and saveState and restoreState bring it
  // back.
  state_.fill = color;
  operations_.push_back("setFillColor " + describe(color));
}

void RecordingDrawingContext::setStrokeColor(const Color& color) {
  state_.stroke = color;
  operations_.push_back("setStrokeColor " + describe(color));
}

void RecordingDrawingContext::setLineWidth(double width) {
  // Not part of state_: restoreState does not bring an earlier width back.
  operations_.push_back("setLineWidth " + formatNumber(width));
}

void RecordingDrawingContext::setLineJoin(LineJoin join) {
  // Any join other than miter or round is written as bevel.
  operations_.push_back(std::string("setLineJoin ") +
                        (join == LineJoin::miter ? "miter" : join == LineJoin::round ? "round" : "bevel"));
}

void RecordingDrawingContext::setCompositingOperation(CompositingOperation operation) {
  state_.operation = operation;
  operations_.push_back("setCompositingOperation " + operationName(operation));
}

void RecordingDrawingContext::fillRect(const Rect& rect, CompositingOperation operation) {
  // The operation written is the argument, not the one set by setCompositingOperation.
  operations_.push_back("fillRect " + toString(rect) + " " + operationName(operation));
}

void RecordingDrawingContext::frameRect(const Rect& rect, double width) {
  operations_.push_back("frameRect " + toString(rect) + " " + formatNumber(width));
}

void RecordingDrawingContext::fillPath(const BezierPath& path, WindingRule rule) {
  // nonZero is written for that rule, evenOdd for any other.
  operations_.push_back(std::string("fillPath ") + (rule == WindingRule::nonZero ? "nonZero " : "evenOdd ") +
                        describe(path));
}

void RecordingDrawingContext::strokePath(const BezierPath& path) {
  operations_.push_back("strokePath " + describe(path));
}

// "drawText {{0, 0}, {50, 20}} 13 bold 0 0 0 1 Text"
void RecordingDrawingContext::drawText(const std::string& text, const Rect& rect, const Font& font,
                                       const Color& color) {
  // The text comes last and unquoted, so it may hold spaces; " bold " appears only for a bold
  // font.
  operations_.push_back("drawText " + toString(rect) + " " + formatNumber(font.pointSize) + (font.bold ? " bold " : " ") +
                        describe(color) + " " + text);
}

}  // namespace pellora::platform

namespace pellora::platform {

// "drawImage {{0, 0}, {16, 16}} {{0, 0}, {0, 0}} sourceOver 1 tint 0 0 0 1 name"
void RecordingDrawingContext::drawImage(const Image& image, const Rect& in, const Rect& from,
                                        CompositingOperation operation, double fraction,
                                        const std::optional<Color>& tint) {
  // The from rectangle and fraction always appear; the tint only when given and the name only when
  // not empty, so the line's length varies.
  std::string text = "drawImage " + toString(in) + " " + toString(from) + " " + operationName(operation) + " " +
                     formatNumber(fraction);
  if (tint) text += " tint " + describe(*tint);
  if (!image.name().empty()) text += " " + image.name();
  operations_.push_back(text);
}

}  // namespace pellora::platform
