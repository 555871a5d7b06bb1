#pragma once
// A row of segments of which the user selects one. Each segment has a label, an image scaled as
// set, a tooltip and a tag (0 unless set). A user's click selects the segment and sends the action;
// selecting from code sends nothing.
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace pellora::platform {

// Numbered as the toolkit's callers give them; the backend draws every style as joined segments,
// small square ones with square corners and tighter padding.
enum class SegmentStyle { automatic = 0, rounded = 1, capsule = 5, smallSquare = 6 };

class SegmentedControl : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSSegmentedControl"; }

  SegmentStyle segmentStyle() const { return style_; }
  void setSegmentStyle(SegmentStyle style);

  int segmentCount() const { return static_cast<int>(segments_.size()); }
  void setSegmentCount(int count);
  std::string labelForSegment(int segment) const;
  void setLabel(std::string label, int segment);
  // Shown before the label; a template image in the control's text colour.
  ImagePtr imageForSegment(int segment) const;
  void setImage(ImagePtr image, int segment);
  // How the image fits the segment: proportionally down (the default) shrinks a larger image to
  // the segment's height, none shows it at its own size.
  ImageScaling imageScalingForSegment(int segment) const;
  void setImageScaling(ImageScaling scaling, int segment);
  // Shown while the pointer rests on the segment; empty: none.
  std::string toolTipForSegment(int segment) const;
  void setToolTip(std::string toolTip, int segment);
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
    ImageScaling imageScaling = ImageScaling::proportionallyDown;
    std::string toolTip;
    int tag = 0;
  };
  bool valid(int segment) const { return segment >= 0 && segment < segmentCount(); }

  std::vector<Segment> segments_;
  int selected_ = -1;
  SegmentStyle style_ = SegmentStyle::automatic;
};

}  // namespace pellora::platform
