#pragma once
// The retained view tree: the source of truth for geometry, which a backend only mirrors.
// A view's frame is in its superview's coordinates, with the origin at the bottom left and y up
// unless the superview is flipped; layout itself works y-down (a positive top constant moves down).
// Views are made with std::make_shared, touched on the main thread only, own their subviews and
// their installed constraints, and know their superview without owning it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ContentSizeConstraint.h"
#include "platform/ui/DraggingInfo.h"
#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/LayoutItem.h"
#include "platform/ui/TrackingArea.h"
#include "platform/ui/ViewLayer.h"

namespace pellora::platform {

class ClickGestureRecognizer;
class LayoutEngine;
class Menu;
class ViewPeer;
class Window;

class View : public LayoutItem, public std::enable_shared_from_this<View> {
 public:
  explicit View(const Rect& frame = Rect());
  ~View() override;

  // The name the layout validator reports for this kind of view.
  virtual std::string_view className() const { return "NSView"; }

  // Tree.
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adds on top of the other subviews; a view that has a superview leaves it first.
  void addSubview(std::shared_ptr<View> view);
  void insertSubview(std::shared_ptr<View> view, std::size_t index);
  // Constraints that relate the view's subtree to views outside it are deactivated.
  void removeFromSuperview();
  View* rootView();
  Window* window() const;
  // This view or one of its ancestors is `view`.
  bool isDescendantOf(const View* view) const;
  View* ancestorSharedWithView(const View* view);

  // Geometry.
  Rect frame() const { return frame_; }
  void setFrame(const Rect& frame);
  void setFrameOrigin(Point origin) { setFrame(Rect(origin, frame_.size)); }
  void setFrameSize(Size size) { setFrame(Rect(frame_.origin, size)); }
  // Own coordinates: the frame's size, and an origin that scrolling moves.
  Rect bounds() const { return Rect(boundsOrigin_, frame_.size); }
  void setBoundsOrigin(Point origin);
  virtual bool isFlipped() const { return false; }
  // Between views of one tree; a null view stands for the root view's coordinates.
  Point convertPointFromView(Point point, const View* view) const;
  Point convertPointToView(Point point, const View* view) const;
  Rect convertRectFromView(const Rect& rect, const View* view) const;
  Rect convertRectToView(const Rect& rect, const View* view) const;

  // Identity and state.
  const std::string& identifier() const;
  void setIdentifier(std::string identifier);
  const std::string& accessibilityIdentifier() const;
  void setAccessibilityIdentifier(std::string identifier);
  const std::string& accessibilityLabel() const;
  void setAccessibilityLabel(std::string label);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  bool isHiddenOrHasHiddenAncestor() const;
  const std::string& toolTip() const;
  void setToolTip(std::string toolTip);
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha);

  // Display.
  bool needsDisplay() const { return !dirtyRect_.isEmpty(); }
  void setNeedsDisplay(bool needsDisplay);
  void setNeedsDisplayInRect(const Rect& rect);
  // The part of the bounds waiting to be drawn; the backend clears it once it has painted.
  Rect dirtyRect() const { return dirtyRect_; }
  // Draws the view's own content into DrawingContext::current(); the base draws nothing.
  virtual void draw(const Rect& dirtyRect);

  // Layer properties, kept for the backend; a layer exists while wantsLayer is on.
  bool wantsLayer() const { return extras_ != nullptr && extras_->layer.has_value(); }
  void setWantsLayer(bool wantsLayer);
  ViewLayer* layer() { return wantsLayer() ? &*extras_->layer : nullptr; }
  // Tells the backend that layer properties changed.
  void layerDidChange();

  // Events. The backend sends mouse events to the view hitTest finds, keys to the window's first
  // responder; each handler passes the event on to the superview unless a subclass takes it.
  // The deepest shown view under the point (given in the superview's coordinates), or null.
  virtual View* hitTest(Point point);
  virtual void mouseDown(const Event& event);
  virtual void mouseDragged(const Event& event);
  virtual void mouseUp(const Event& event);
  virtual void rightMouseDown(const Event& event);
  virtual void scrollWheel(const Event& event);
  virtual void magnify(const Event& event);
  virtual void keyDown(const Event& event);
  virtual void keyUp(const Event& event);
  virtual bool acceptsFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return true; }
  virtual bool resignFirstResponder() { return true; }
  // Whether Tab stops at the view: it takes keys and is shown.
  virtual bool canBecomeKeyView() const { return acceptsFirstResponder() && !isHiddenOrHasHiddenAncestor(); }
  // The view Tab goes to from this one; unset, the window's loop runs top to bottom, left to right.
  View* nextKeyView() const { return extras_ != nullptr ? extras_->nextKeyView.lock().get() : nullptr; }
  void setNextKeyView(View* view);

  // Clicks on the view (or passed on to it by its subviews) go to its recognizers first.
  void addGestureRecognizer(std::shared_ptr<ClickGestureRecognizer> recognizer);
  void removeGestureRecognizer(ClickGestureRecognizer& recognizer);
  const std::vector<std::shared_ptr<ClickGestureRecognizer>>& gestureRecognizers() const;

  // Pointer. The window reports the pointer's moves in tracking areas to their view; entered and
  // exited stay with the view, moves pass on to the superview unless taken.
  void addTrackingArea(const TrackingArea& area) { extras().trackingAreas.push_back(area); }
  void removeAllTrackingAreas();
  const std::vector<TrackingArea>& trackingAreas() const;
  // Called when the visible part may have changed (a frame change, a scroll), to renew the areas.
  virtual void updateTrackingAreas() {}
  virtual void mouseEntered(const Event&) {}
  virtual void mouseExited(const Event&) {}
  virtual void mouseMoved(const Event& event);
  // The pointer's shape over the view (none: the superview's).
  std::optional<Cursor> cursor() const { return cursor_; }
  void setCursor(std::optional<Cursor> cursor);
  // The menu a right click (or Ctrl-click) shows; by default the one set.
  virtual std::shared_ptr<Menu> menuForEvent(const Event&) { return menu(); }
  const std::shared_ptr<Menu>& menu() const;
  void setMenu(std::shared_ptr<Menu> menu);

  // Drops. The backend offers a drag to the deepest view under the pointer that registered one of
  // the pasteboard's types (or an ancestor that did).
  void registerForDraggedTypes(std::vector<std::string> types);
  void unregisterDraggedTypes() { registerForDraggedTypes({}); }
  const std::vector<std::string>& registeredDraggedTypes() const;
  virtual DragOperation draggingEntered(const DraggingInfo& info) { return draggingUpdated(info); }
  virtual DragOperation draggingUpdated(const DraggingInfo&) { return DragOperation::none; }
  virtual void draggingExited() {}
  // The drop itself, after the last update allowed it; true when taken.
  virtual bool performDragOperation(const DraggingInfo&) { return false; }

  void setPeer(ViewPeer* peer) { peer_ = peer; }
  ViewPeer* peer() const { return peer_; }

  // Constraint-based layout.
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
  // The active constraints installed on this view.
  const std::vector<LayoutConstraintPtr>& constraints() const { return constraints_; }
  // Activates the constraint; it is installed on the nearest common ancestor of its items.
  void addConstraint(const LayoutConstraintPtr& constraint);
  void addConstraints(const std::vector<LayoutConstraintPtr>& constraints);
  void removeConstraint(const LayoutConstraintPtr& constraint);
  void removeConstraints(const std::vector<LayoutConstraintPtr>& constraints);

  // The size the content wants; noIntrinsicMetric (-1) along an axis that has none.
  virtual Size intrinsicContentSize() const { return Size{noIntrinsicMetric, noIntrinsicMetric}; }
  void invalidateIntrinsicContentSize();
  LayoutPriority contentHuggingPriority(Orientation orientation) const;
  void setContentHuggingPriority(LayoutPriority priority, Orientation orientation);
  LayoutPriority contentCompressionResistancePriority(Orientation orientation) const;
  void setContentCompressionResistancePriority(LayoutPriority priority, Orientation orientation);
  // Baselines: from the top for the first (none: the bottom), from the bottom for the last.
  virtual std::optional<double> firstBaselineOffsetFromTop() const { return std::nullopt; }
  virtual double lastBaselineOffsetFromBottom() const { return 0; }
  YAxisAnchor firstBaselineAnchor() { return {this, LayoutAttribute::firstBaseline}; }
  YAxisAnchor lastBaselineAnchor() { return {this, LayoutAttribute::lastBaseline}; }

  void addLayoutGuide(std::shared_ptr<LayoutGuide> guide);
  void removeLayoutGuide(LayoutGuide* guide);
  const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const { return layoutGuides_; }

  // A view that lays out independently has a layout engine of its own: its subtree's constraints
  // are solved there, apart from its window's, so that what changes inside it costs the same
  // however large the window is; a table's rows lay out this way. No constraint may reach from
  // inside it to outside. Its owner sets its frame; a view that does not translate its frame takes
  // its size from its content instead, and its owner places it.
  void setLaysOutIndependently(bool independent);
  bool laysOutIndependently() const { return independentLayout_; }

  bool needsLayout() const { return needsLayout_; }
  void setNeedsLayout(bool needsLayout) { needsLayout_ = needsLayout; }
  // Solves the tree's constraints and applies the frames; views that need layout get layout()
  // (frame-managed containers set their children's frames there), until nothing changes.
  void layoutSubtreeIfNeeded();
  virtual void layout() {}
  // The smallest size the subtree's own constraints allow (the view's ties to its superview and
  // its own frame do not count).
  Size fittingSize();
  // Whether the solved frame could move without any constraint holding better or worse.
  bool hasAmbiguousLayout();
  // The constraints in the solver that name the view on that axis; a view that translates its
  // frame lists the constraints the frame stands for.
  std::vector<LayoutConstraintPtr> constraintsAffectingLayout(Orientation orientation);

  // LayoutItem.
  View* asView() override { return this; }
  View* owningView() const override { return superview_; }
  std::string itemDescription() const override;

 protected:
  // Around changes of the subviews: one was added, is about to leave, was hidden or shown, or its
  // frame changed.
  virtual void didAddSubview(View&) {}
  virtual void willRemoveSubview(View&) {}
  virtual void didChangeHiddenOfSubview(View&) {}
  virtual void didChangeFrameOfSubview(View&) {}

 private:
  friend class LayoutConstraint;
  friend class LayoutEngine;
  friend class Window;
  void detachFromSuperview();
  void frameDidChange(const Rect& old);

  // What the layout pass reads of every view comes first, next to the layout item's own fields, so
  // a pass over a large window touches a few cache lines per view; the rest follows.
  View* superview_ = nullptr;
  ViewPeer* peer_ = nullptr;  // told of every frame change
  std::vector<std::shared_ptr<View>> subviews_;
  Rect frame_;
  bool translatesAutoresizingMask_ = true;
  bool needsLayout_ = true;
  bool hidden_ = false;
  bool independentLayout_ = false;
  bool autoresizingFlipped_ = false;
  bool needsConstraintUpdate_ = false;
  // The baselines the solver's constraints on them were built with, while any was; stale once one
  // was built with others since.
  bool baselinesBuilt_ = false;
  bool baselinesStale_ = false;
  std::optional<double> builtFirstBaseline_;
  double builtLastBaseline_ = 0;
  // When the layout engine last set the frame from its solver: the solver's generation (0 for
  // never, or set by hand since) and the parent's vertical reference then.
  std::uint64_t placedAt_ = 0;
  double placedIn_ = 0;
  std::array<LayoutPriority, 2> hugging_{layoutPriority::defaultLow, layoutPriority::defaultLow};
  std::array<LayoutPriority, 2> compression_{layoutPriority::defaultHigh, layoutPriority::defaultHigh};
  // Kept by the layout engine: next to the priorities it is built from, and to the constraints a
  // subtree moving between engines reads as well.
  ContentSizeConstraints contentSizeConstraints_;
  std::vector<LayoutConstraintPtr> constraints_;
  std::vector<std::shared_ptr<LayoutGuide>> layoutGuides_;
  std::vector<LayoutConstraintPtr> autoresizingConstraints_;
  std::unique_ptr<LayoutEngine> engine_;  // while a layout root that needed one

  Window* window_ = nullptr;  // set on the window's content view only
  Point boundsOrigin_;
  double alpha_ = 1;
  Rect dirtyRect_;
  std::optional<Cursor> cursor_;
  // What few views carry, made when first set: a window holds thousands of views and a layout pass
  // walks them all, so each stays small.
  struct Extras {
    std::string identifier;
    std::string accessibilityIdentifier;
    std::string accessibilityLabel;
    std::string toolTip;
    std::optional<ViewLayer> layer;
    std::weak_ptr<View> nextKeyView;
    std::vector<TrackingArea> trackingAreas;
    std::shared_ptr<Menu> menu;
    std::vector<std::string> draggedTypes;
    std::vector<std::shared_ptr<ClickGestureRecognizer>> recognizers;
  };
  Extras& extras();
  std::unique_ptr<Extras> extras_;
};

}  // namespace pellora::platform
