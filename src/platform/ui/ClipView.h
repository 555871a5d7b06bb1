#pragma once
// The visible part of a scroll view: it shows its document view, moved by the scroll position,
// which is the clip view's bounds origin. Layout places the document in unscrolled coordinates.
#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace pellora::platform {

class ClipView : public View {
 public:
  explicit ClipView(const Rect& frame = Rect());
  std::string_view className() const override { return "NSClipView"; }

  View* documentView() const { return document_.get(); }
  // The document becomes the clip view's only content subview; null removes it.
  void setDocumentView(std::shared_ptr<View> document);

  // Moves the bounds origin to the point, kept within the document.
  void scrollToPoint(Point point);
  // The part of the document shown, in the document's coordinates.
  Rect documentVisibleRect() const;
  // The bounds origin the point would give, kept within the document.
  Point constrainScrollPoint(Point point) const;

  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color);
  void draw(const Rect& dirtyRect) override;

 protected:
  void didChangeFrameOfSubview(View& subview) override;
  void willRemoveSubview(View& subview) override;
  void layout() override;

 private:
  void scrollDidChange();

  std::shared_ptr<View> document_;
  bool drawsBackground_ = true;
  Color backgroundColor_ = Color::white();
};

}  // namespace pellora::platform
