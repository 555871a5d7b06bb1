#include "platform/qt/QtDrawingContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/qt/QtConversions.h"

namespace pellora::platform {

QtDrawingContext::QtDrawingContext(QPainter& painter) : painter_(painter) {}

void QtDrawingContext::saveState() {
  saved_.push_back(state_);
  painter_.save();
}

void QtDrawingContext::restoreState() {
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  painter_.restore();
}

void QtDrawingContext::translate(double dx, double dy) { painter_.translate(dx, dy); }

void QtDrawingContext::scale(double sx, double sy) { painter_.scale(sx, sy); }

void QtDrawingContext::clipToRect(const Rect& rect) { painter_.setClipRect(toQRectF(rect), Qt::IntersectClip); }

void QtDrawingContext::setFillColor(const Color& color) { state_.fill = color; }

void QtDrawingContext::setStrokeColor(const Color& color) { state_.stroke = color; }

void QtDrawingContext::setLineWidth(double width) { state_.lineWidth = width; }

void QtDrawingContext::setLineJoin(LineJoin join) {
  switch (join) {
    case LineJoin::miter: state_.join = Qt::MiterJoin; break;
    case LineJoin::round: state_.join = Qt::RoundJoin; break;
    case LineJoin::bevel: state_.join = Qt::BevelJoin; break;
  }
}

void QtDrawingContext::setCompositingOperation(CompositingOperation operation) { state_.operation = operation; }

void QtDrawingContext::applyCompositing(CompositingOperation operation) {
  switch (operation) {
    case CompositingOperation::clear: painter_.setCompositionMode(QPainter::CompositionMode_Clear); break;
    case CompositingOperation::copy: painter_.setCompositionMode(QPainter::CompositionMode_Source); break;
    case CompositingOperation::sourceOver: painter_.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
  }
}

void QtDrawingContext::fillRect(const Rect& rect, CompositingOperation operation) {
  applyCompositing(operation);
  painter_.fillRect(toQRectF(rect), toQColor(state_.fill));
  applyCompositing(state_.operation);
}

// The frame lies inside the rectangle: four bands of `width` along its edges, or the whole
// rectangle when the bands would meet.
void QtDrawingContext::frameRect(const Rect& rect, double width) {
  if (rect.isEmpty() || width <= 0) return;
  const QColor color = toQColor(state_.stroke);
  applyCompositing(state_.operation);
  if (rect.width() <= 2 * width || rect.height() <= 2 * width) {
    painter_.fillRect(toQRectF(rect), color);
    return;
  }
  painter_.fillRect(QRectF(rect.minX(), rect.minY(), rect.width(), width), color);
  painter_.fillRect(QRectF(rect.minX(), rect.maxY() - width, rect.width(), width), color);
  painter_.fillRect(QRectF(rect.minX(), rect.minY() + width, width, rect.height() - 2 * width), color);
  painter_.fillRect(QRectF(rect.maxX() - width, rect.minY() + width, width, rect.height() - 2 * width), color);
}

void QtDrawingContext::fillPath(const BezierPath& path, WindingRule rule) {
  QPainterPath converted = toQPainterPath(path);
  converted.setFillRule(rule == WindingRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  applyCompositing(state_.operation);
  painter_.fillPath(converted, toQColor(state_.fill));
}

void QtDrawingContext::strokePath(const BezierPath& path) {
  QPen pen(toQColor(state_.stroke));
  pen.setWidthF(state_.lineWidth);
  pen.setJoinStyle(state_.join);
  applyCompositing(state_.operation);
  painter_.strokePath(toQPainterPath(path), pen);
}

// In a view whose y runs up, the painter is mirrored; text is drawn in an unmirrored frame from
// the rectangle's upper-left corner so that it reads upright.
namespace {
QFont toQFont(const Font& font) {
  QFont qfont = font.family.empty() ? QFont() : QFont(toQString(font.family));
  qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize))));
  qfont.setBold(font.bold);
  return qfont;
}
}  // namespace

void QtDrawingContext::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) {
  const bool yUp = painter_.transform().m22() < 0;
  const QFont qfont = toQFont(font);
  painter_.save();
  applyCompositing(state_.operation);
  painter_.translate(rect.minX(), yUp ? rect.maxY() : rect.minY());
  if (yUp) painter_.scale(1, -1);
  painter_.setFont(qfont);
  painter_.setPen(toQColor(color));
  painter_.drawText(QRectF(0, 0, rect.width(), rect.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    toQString(text));
  painter_.restore();
}

void QtDrawingContext::drawCached(const std::string& key, const Rect& rect,
                                  const std::function<void(DrawingContext&)>& paint) {
  static std::unordered_map<std::string, QImage> pictures;
  constexpr std::size_t maximumPictures = 1024;
  const double ratio = painter_.device() != nullptr ? painter_.device()->devicePixelRatioF() : 1.0;
  const std::string fullKey = key + "@" + std::to_string(ratio) + "@" + std::to_string(rect.width()) + "x" +
                              std::to_string(rect.height());
  auto found = pictures.find(fullKey);
  if (found == pictures.end()) {
    if (pictures.size() >= maximumPictures) pictures.clear();
    QImage image(static_cast<int>(std::ceil(rect.width() * ratio)), static_cast<int>(std::ceil(rect.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.translate(0, rect.height());
      painter.scale(1, -1);
      QtDrawingContext inner(painter);
      paint(inner);
    }
    found = pictures.emplace(fullKey, std::move(image)).first;
  }
  const bool yUp = painter_.transform().m22() < 0;
  painter_.save();
  painter_.translate(rect.minX(), yUp ? rect.maxY() : rect.minY());
  if (yUp) painter_.scale(1, -1);
  painter_.drawImage(QRectF(0, 0, rect.width(), rect.height()), found->second);
  painter_.restore();
}

Size QtDrawingContext::measureText(const std::string& text, const Font& font) const {
  const QFontMetricsF metrics(toQFont(font));
  return Size{metrics.horizontalAdvance(toQString(text)), metrics.height()};
}

}  // namespace pellora::platform
