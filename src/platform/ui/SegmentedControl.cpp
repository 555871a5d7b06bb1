/*
 * Keeps one record per segment in a vector indexed by segment number, with the selected index
 * beside it (-1 for none). Every getter and setter checks the index with valid(). Reading a
 * missing segment gives an empty label or tooltip, a null image, proportionally-down scaling or
 * tag 0, and writing to one is dropped. Label, image, scaling, count and style changes call
 * controlDidChange(). Tooltip and selection changes pass false to it, and tags call neither. Only
 * userSelectedSegment sends the action.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

namespace pellora::platform {

void SegmentedControl::setSegmentCount(int count) {
  // A negative count gives zero segments. Growing appends default segments, and shrinking drops
  // the last ones.
  segments_.resize(static_cast<std::size_t>(std::max(0, count)));
  // Keeps selected_ at -1 or a valid index. For example, with 5 segments and segment 4 selected,
  // setting 3 clears the selection to -1.
  if (selected_ >= segmentCount()) selected_ = -1;
  controlDidChange();
}

std::string SegmentedControl::labelForSegment(int segment) const {
  return valid(segment) ? segments_[static_cast<std::size_t>(segment)].label : std::string();
}

void SegmentedControl::setLabel(std::string label, int segment) {
  if (!valid(segment)) return;
  segments_[static_cast<std::size_t>(segment)].label = std::move(label);
  controlDidChange();
}

ImagePtr SegmentedControl::imageForSegment(int segment) const {
  return valid(segment) ? segments_[static_cast<std::size_t>(segment)].image : nullptr;
}

void SegmentedControl::setImage(ImagePtr image, int segment) {
  if (!valid(segment)) return;
  segments_[static_cast<std::size_t>(segment)].image = std::move(image);
  controlDidChange();
}

ImageScaling SegmentedControl::imageScalingForSegment(int segment) const {
  return valid(segment) ? segments_[static_cast<std::size_t>(segment)].imageScaling : ImageScaling::proportionallyDown;
}

void SegmentedControl::setImageScaling(ImageScaling scaling, int segment) {
  if (!valid(segment)) return;
  segments_[static_cast<std::size_t>(segment)].imageScaling = scaling;
  controlDidChange();
}

std::string SegmentedControl::toolTipForSegment(int segment) const {
  return valid(segment) ? segments_[static_cast<std::size_t>(segment)].toolTip : std::string();
}

void SegmentedControl::setToolTip(std::string toolTip, int segment) {
  if (!valid(segment)) return;
  segments_[static_cast<std::size_t>(segment)].toolTip = std::move(toolTip);
  controlDidChange(false);
}

void SegmentedControl::setSegmentStyle(SegmentStyle style) {
  if (style_ == style) return;
  style_ = style;
  controlDidChange();
}

int SegmentedControl::tagForSegment(int segment) const {
  return valid(segment) ? segments_[static_cast<std::size_t>(segment)].tag : 0;
}

void SegmentedControl::setTag(int tag, int segment) {
  // A tag changes nothing drawn, so no change is announced.
  if (valid(segment)) segments_[static_cast<std::size_t>(segment)].tag = tag;
}

void SegmentedControl::setSelectedSegment(int segment) {
  // Any out-of-range index, -1 included, clears the selection. Setting the selection already held
  // returns without announcing anything.
  if (!valid(segment)) segment = -1;
  if (segment == selected_) return;
  selected_ = segment;
  controlDidChange(false);
}

bool SegmentedControl::selectSegmentWithTag(int tag) {
  // Scans from segment 0, so when tags repeat the lowest-numbered segment wins. The selection goes
  // through setSelectedSegment, so no action is sent.
  for (int i = 0; i < segmentCount(); ++i) {
    if (segments_[static_cast<std::size_t>(i)].tag == tag) {
      setSelectedSegment(i);
      return true;
    }
  }
  return false;
}

void SegmentedControl::userSelectedSegment(int segment) {
  // The action is sent even when the segment was already selected, because setSelectedSegment
  // returning early does not stop sendAction.
  if (!isEnabled() || !valid(segment)) return;
  setSelectedSegment(segment);
  sendAction();
}

}  // namespace pellora::platform
