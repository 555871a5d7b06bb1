#pragma once
// A view that shows a document larger than itself through its clip view, scrolled by the wheel and
// by overlay scrollers that the backend shows. Unless constraints place the clip view, the scroll
// view sets its frame to fill its bounds, less the header of a table it shows, which it places
// above the clip view and keeps scrolled sideways with it.
#include <memory>

#include "platform/ui/ClipView.h"
#include "platform/ui/ControlSize.h"
#include "platform/ui/View.h"

namespace pellora::platform {

enum class BorderType { noBorder = 0, lineBorder = 1, bezelBorder = 2, grooveBorder = 3 };
enum class ScrollerStyle { legacy = 0, overlay = 1 };

class ScrollView : public View {
 public:
  explicit ScrollView(const Rect& frame = Rect());
  std::string_view className() const override { return "NSScrollView"; }

  ClipView* contentView() const { return contentView_.get(); }
  // Replaces the clip view, taking the document and the background along.
  void setContentView(std::shared_ptr<ClipView> clipView);
  View* documentView() const { return contentView_->documentView(); }
  void setDocumentView(std::shared_ptr<View> document);
  // The header of the table shown, when it has one.
  View* headerView() const;

  bool hasVerticalScroller() const { return hasVerticalScroller_; }
  void setHasVerticalScroller(bool has);
  bool hasHorizontalScroller() const { return hasHorizontalScroller_; }
  void setHasHorizontalScroller(bool has);
  bool autohidesScrollers() const { return autohidesScrollers_; }
  void setAutohidesScrollers(bool autohides);
  ScrollerStyle scrollerStyle() const { return ScrollerStyle::overlay; }
  // The size both scrollers are drawn at: mini and small ones are thinner.
  ControlSize scrollerControlSize() const { return scrollerControlSize_; }
  void setScrollerControlSize(ControlSize size);
  BorderType borderType() const { return borderType_; }
  void setBorderType(BorderType type);
  // The background, drawn by the clip view; a clip view set later takes it over.
  bool drawsBackground() const { return contentView_->drawsBackground(); }
  void setDrawsBackground(bool draws) { contentView_->setDrawsBackground(draws); }
  Color backgroundColor() const { return contentView_->backgroundColor(); }
  void setBackgroundColor(Color color) { contentView_->setBackgroundColor(color); }

  // Whether a scroller shows now: wanted, and (when they hide) the document is larger that way.
  bool showsVerticalScroller() const;
  bool showsHorizontalScroller() const;
  // The width of a scroller drawn at `size`, and the width the shown vertical scroller covers at
  // the clip view's right edge (0 while it is hidden).
  static double scrollerThickness(ControlSize size);
  double verticalScrollerWidth() const;
  // The clip view scrolled or its document changed size: the scrollers follow.
  void reflectScrolledClipView(ClipView& clipView);

  void scrollWheel(const Event& event) override;
  void draw(const Rect& dirtyRect) override;

 protected:
  void layout() override;
  // The shown vertical scroller came, went or changed its width (verticalScrollerWidth()): a
  // subclass that keeps room beside its content for the scroller follows it here.
  virtual void verticalScrollerWidthChanged() {}

 private:
  void placeHeader(const Rect& area);

  std::shared_ptr<ClipView> contentView_;
  std::shared_ptr<View> header_;  // the table header placed, while there is one
  bool hasVerticalScroller_ = false;
  bool hasHorizontalScroller_ = false;
  bool autohidesScrollers_ = false;
  ControlSize scrollerControlSize_ = ControlSize::regular;
  BorderType borderType_ = BorderType::noBorder;
  double verticalScrollerWidthTold_ = 0;
};

}  // namespace pellora::platform
