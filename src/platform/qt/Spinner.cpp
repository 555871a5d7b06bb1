/*
 * Draws a ring of spokes that fade behind a bright one, stepped on a timer. The timer runs only
 * while animation is on and the widget is visible; setAnimating and the show and hide events all
 * pass through updateTimer to keep that rule. Each tick moves phase_ on by one spoke and repaints.
 * Stopped, every spoke is drawn equally faint, and only when displayedWhenStopped_ is set.
 */
#include "platform/qt/Spinner.h"

#include <QPainter>
#include <algorithm>

namespace pellora::platform {

namespace {
// A full turn in about a second.
constexpr int stepMilliseconds = 83;
}  // namespace

Spinner::Spinner() {
  timer_.setInterval(stepMilliseconds);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    // Wraps back to the first spoke after the last.
    phase_ = (phase_ + 1) % spokes;
    update();
  });
}

void Spinner::setAnimating(bool animating) {
  if (animating == animating_) return;
  animating_ = animating;
  updateTimer();
  update();
}

void Spinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updateTimer();
}

void Spinner::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  updateTimer();
}

void Spinner::updateTimer() {
  const bool run = animating_ && isVisible();
  // Avoids calling start on a running timer, which would restart its interval.
  if (run == timer_.isActive()) return;
  run ? timer_.start() : timer_.stop();
}

void Spinner::setDisplayedWhenStopped(bool displayed) {
  if (displayedWhenStopped_ == displayed) return;
  displayedWhenStopped_ = displayed;
  update();
}

void Spinner::setSide(int side) {
  if (side_ == side) return;
  side_ = side;
  // Lets the layout know the widget's preferred size may have changed.
  updateGeometry();
  update();
}

void Spinner::paintEvent(QPaintEvent*) {
  const bool animating = isAnimating();
  if (!animating && !displayedWhenStopped_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The smaller side keeps the ring round inside a widget that is not square; the translation
  // centres it.
  const double side = std::min(width(), height());
  painter.translate(width() / 2.0, height() / 2.0);
  QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
  const double inner = side * 0.22;
  const double outer = side * 0.47;
  painter.setPen(QPen(colour, std::max(1.0, side / 12), Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < spokes; ++i) {
    // Spokes fade behind the bright one, as it moves clockwise.
    const int behind = (phase_ - i + spokes) % spokes;
    // The bright spoke, behind 0, is opaque; the one furthest behind drops to 0.25, linearly in
    // between.
    colour.setAlphaF(animating ? 1.0 - 0.75 * behind / (spokes - 1) : 0.35);
    painter.setPen(QPen(colour, painter.pen().widthF(), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
    // Rotations add up, so spoke i is drawn i steps clockwise from the top; spoke phase_−1 is the
    // one just behind the bright spoke.
    painter.rotate(360.0 / spokes);
  }
}

}  // namespace pellora::platform
