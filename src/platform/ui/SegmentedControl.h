#pragma once
// A row of segments of which the user selects one. Each segment has a label and a tag (0 unless
// set). A user's click selects the segment and sends the action; selecting from code sends nothing.
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace pellora::platform {

// Numbered as the toolkit's callers give them; the backend draws every style as joined segments.
enum class SegmentStyle { automatic = 0, rounded = 1, capsule = 5 };

class SegmentedControl : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSSegmentedControl"; }

  SegmentStyle segmentStyle() const { return style_; }
  void setSegmentStyle(SegmentStyle style) { style_ = style; }

  int segmentCount() const { return static_cast<int>(segments_.size()); }
  void setSegmentCount(int count);
  std::string labelForSegment(int segment) const;
  void setLabel(std::string label, int segment);
  // Shown before the label; a template image in the control's text colour.
  ImagePtr imageForSegment(int segment) const;
  void setImage(ImagePtr image, int segment);
  int tagForSegment(int segment) const;
  void setTag(int tag, int segment);

  // -1: none.
  int selectedSegment() const { return selected_; }
  void setSelectedSegment(int segment);
  // False when no segment has the tag (the selection stays).
  bool selectSegmentWithTag(int tag);

  void userSelectedSegment(int segment);

 private:
  struct Segment {
    std::string label;
    ImagePtr image;
    int tag = 0;
  };
  bool valid(int segment) const { return segment >= 0 && segment < segmentCount(); }

  std::vector<Segment> segments_;
  int selected_ = -1;
  SegmentStyle style_ = SegmentStyle::automatic;
};

}  // namespace pellora::platform
