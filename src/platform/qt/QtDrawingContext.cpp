#include "platform/qt/QtDrawingContext.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtImages.h"
#include "platform/ui/Image.h"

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

void QtDrawingContext::drawTranslated(double dx, double dy, FunctionRef<void()> paint) {
  const QTransform transform = painter_.transform();
  const State state = state_;
  painter_.translate(dx, dy);
  paint();
  painter_.setTransform(transform);
  state_ = state;
}

void QtDrawingContext::scale(double sx, double sy) { painter_.scale(sx, sy); }

void QtDrawingContext::clipToRect(const Rect& rect) { painter_.setClipRect(toQRectF(rect), Qt::IntersectClip); }

void QtDrawingContext::clipToPath(const BezierPath& path, WindingRule rule) {
  QPainterPath converted = toQPainterPath(path);
  converted.setFillRule(rule == WindingRule::evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  painter_.setClipPath(converted, Qt::IntersectClip);
}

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
// the rectangle's upper-left corner (its baseline one ascent below) so that it reads upright. The
// text is laid out before it comes here: nothing is wrapped or clipped.
void QtDrawingContext::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) {
  const bool yUp = painter_.transform().m22() < 0;
  const QFont qfont = toQFont(font);
  painter_.save();
  applyCompositing(state_.operation);
  painter_.translate(rect.minX(), yUp ? rect.maxY() : rect.minY());
  if (yUp) painter_.scale(1, -1);
  painter_.setFont(qfont);
  painter_.setPen(toQColor(color));
  painter_.drawText(QPointF(0, QFontMetricsF(qfont).ascent()), toQString(text));
  painter_.restore();
}

// The representation is picked for the pixels the image covers on the device, so that drawn
// images and symbols stay sharp when scaled up or shown on a dense screen.
void QtDrawingContext::drawImage(const Image& image, const Rect& in, const Rect& from, CompositingOperation operation,
                                 double fraction, const std::optional<Color>& tint) {
  const Size size = image.size();
  if (in.isEmpty() || size.width <= 0 || size.height <= 0) return;
  const Rect part = from.isEmpty() ? Rect(Point(), size) : from;
  const QTransform transform = painter_.transform();
  const double deviceScale = painter_.device() != nullptr ? painter_.device()->devicePixelRatioF() : 1.0;
  const double drawnScale = std::max(std::hypot(transform.m11(), transform.m12()) * in.width() / part.width(),
                                     std::hypot(transform.m21(), transform.m22()) * in.height() / part.height());
  const double scale = std::clamp(std::ceil(deviceScale * drawnScale - 1e-6), 1.0, 8.0);
  const QImage pixels = qImageOf(image, scale, tint);
  if (pixels.isNull()) return;
  // The part in pixels, measured from the image's top (the part's y runs up from the bottom).
  const double perPointX = pixels.width() / size.width;
  const double perPointY = pixels.height() / size.height;
  const QRectF source(part.minX() * perPointX, (size.height - part.maxY()) * perPointY, part.width() * perPointX,
                      part.height() * perPointY);
  const bool yUp = transform.m22() < 0;
  painter_.save();
  applyCompositing(operation);
  painter_.setOpacity(painter_.opacity() * std::clamp(fraction, 0.0, 1.0));
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.translate(in.minX(), yUp ? in.maxY() : in.minY());
  if (yUp) painter_.scale(1, -1);
  painter_.drawImage(QRectF(0, 0, in.width(), in.height()), pixels, source);
  painter_.restore();
}

void QtDrawingContext::drawCached(const std::string& key, const Rect& rect,
                                  FunctionRef<void(DrawingContext&)> paint) {
  static std::unordered_map<std::string, QImage> pictures;
  constexpr std::size_t maximumPictures = 1024;
  const double ratio = painter_.device() != nullptr ? painter_.device()->devicePixelRatioF() : 1.0;
  // In hundredths, into one reused string: markers look up their pictures every frame.
  static std::string fullKey;
  const auto appendHundredths = [](char separator, double value) {
    char digits[24];
    digits[0] = separator;
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, std::llround(value * 100)).ptr;
    fullKey.append(digits, end);
  };
  fullKey.assign(key);
  appendHundredths('@', ratio);
  appendHundredths('@', rect.width());
  appendHundredths('x', rect.height());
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
  // Only the transform changes here: setting it back costs far less than saving the painter.
  const QTransform transform = painter_.transform();
  const bool yUp = transform.m22() < 0;
  QTransform placed = transform;
  placed.translate(rect.minX(), yUp ? rect.maxY() : rect.minY());
  if (yUp) placed.scale(1, -1);
  painter_.setTransform(placed);
  // At the picture's own size (whole pixels, a fraction larger than the rect at most): stretched
  // to a fractional rect it would be resampled, which costs several times as much and blurs.
  painter_.drawImage(QPointF(0, 0), found->second);
  painter_.setTransform(transform);
}

}  // namespace pellora::platform
