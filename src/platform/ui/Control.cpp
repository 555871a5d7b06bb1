/*
 * Holds the one process-wide ControlMeasurer and each control's cached measurement. The intrinsic
 * size and first baseline are asked of the installed measurer together, then reused until
 * controlDidChange(true) clears them or another measurer is installed. The setters store a value
 * and call controlDidChange, which marks the view for redisplay and tells the peer. Only the
 * size-affecting setters clear the measurement.
 */
#include "platform/ui/Control.h"

#include "platform/ui/ViewPeer.h"

namespace pellora::platform {

namespace {
std::shared_ptr<ControlMeasurer>& installedMeasurer() {
  // A function-local static, made on first use, so every caller reads and replaces the same
  // pointer.
  static std::shared_ptr<ControlMeasurer> measurer;
  return measurer;
}
}  // namespace

ControlMeasurer* ControlMeasurer::installed() { return installedMeasurer().get(); }

void ControlMeasurer::install(std::shared_ptr<ControlMeasurer> measurer) { installedMeasurer() = std::move(measurer); }

void Control::setControlSize(ControlSize size) {
  if (controlSize_ == size) return;
  controlSize_ = size;
  controlDidChange();
}

void Control::setFont(const Font& font) {
  // No comparison here, so setting an equal font still measures again.
  font_ = font;
  controlDidChange();
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  controlDidChange(false);
}

void Control::setAppearance(std::optional<AppearanceName> appearance) {
  if (appearance_ == appearance) return;
  appearance_ = appearance;
  controlDidChange(false);
}

void Control::sendAction() {
  // The action may replace itself; the copy keeps the running one alive.
  if (!action_) return;
  const Action action = action_;
  action(*this);
}

const Control::Measured& Control::measured(ControlMeasurer& measurer) const {
  // The cache is keyed on the measurer's address, so installing a different measurer forces a
  // fresh measurement.
  if (!measured_ || measured_->by != &measurer) {
    measured_ = Measured{&measurer, measurer.intrinsicContentSize(*this), measurer.firstBaselineOffsetFromTop(*this)};
  }
  return *measured_;
}

Size Control::intrinsicContentSize() const {
  if (ControlMeasurer* measurer = ControlMeasurer::installed()) return measured(*measurer).size;
  return Size{noIntrinsicMetric, noIntrinsicMetric};
}

std::optional<double> Control::firstBaselineOffsetFromTop() const {
  if (ControlMeasurer* measurer = ControlMeasurer::installed()) return measured(*measurer).baseline;
  return std::nullopt;
}

// One line of text: the last baseline is the first, seen from the bottom.
double Control::lastBaselineOffsetFromBottom() const {
  const auto first = firstBaselineOffsetFromTop();
  const double height = intrinsicContentSize().height;
  // Example: a height of 22 and a first baseline of 16 give 6. Without a baseline, or when the
  // height is not positive, the result is 0.
  return first && height > 0 ? height - *first : 0;
}

void Control::controlDidChange(bool sizeMayChange) {
  if (sizeMayChange) {
    // Cleared before the invalidation, so a layout pass that asks again measures anew rather than
    // reading the old size.
    measured_.reset();
    invalidateIntrinsicContentSize();
  }
  setNeedsDisplay(true);
  if (peer() != nullptr) peer()->propertiesChanged(*this);
}

}  // namespace pellora::platform
