#pragma once
// The widget that mirrors one view: geometry from the view's solved frame (converted from the view
// tree's y-up coordinates to Qt's y-down ones), painting through the view's draw(), and the mouse
// events that land on it, sent to the view our own hit test finds. The view tree stays the source of
// truth: a peer never decides geometry.
#include <QWidget>
#include <functional>
#include <optional>
#include <memory>

class QHelpEvent;

#include "platform/ui/Event.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewPeer.h"

namespace pellora::platform {

class PeerWidget;

// Draws a layer's border above the subviews' widgets; mouse events pass through it.
class LayerBorderOverlay : public QWidget {
 public:
  explicit LayerBorderOverlay(PeerWidget& owner);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PeerWidget& owner_;
};

class PeerWidget : public QWidget, public ViewPeer {
 public:
  // Makes the peer of a view of some kind, or null to leave it to the next maker (or the plain peer).
  using Maker = std::function<PeerWidget*(View& view, QWidget* parent)>;
  static void registerMaker(Maker maker);

  // Peers for the view and its whole subtree, the view's widget a child of `parent`.
  static PeerWidget* attach(View& view, QWidget* parent);
  static PeerWidget* of(const View& view);
  // The view's rectangle in its superview's widget, in Qt's top-left coordinates.
  static Rect topLeftFrame(const View& view);

  PeerWidget(View& view, QWidget* parent);
  ~PeerWidget() override;

  View* view() const { return view_; }
  // A point of this widget in the view's own coordinates, and back.
  Point viewPoint(QPointF widgetPoint) const;
  QPointF widgetPoint(Point viewPoint) const;

  // ViewPeer.
  void frameChanged(View&) override;
  void needsDisplay(View&, const Rect& rect) override;
  void subviewsChanged(View&) override;
  void propertiesChanged(View&) override;
  void viewDestroyed(View&) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  // Drags over a view registered for one of their types.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // Subclasses that show more than the view draws (scrollers) follow its changes here.
  virtual void viewGeometryChanged() {}
  // The subviews' widgets were put in order (on top of what the subclass shows, until it raises that).
  virtual void subviewsRestacked() {}

 private:
  void followGeometry();
  void followProperties();
  void followSubviews();
  void paintLayerBackground(QPainter& painter);
  void followLayerShape();
  void followAlpha();
  friend class LayerBorderOverlay;
  void paintLayerBorder(QPainter& painter);
  // A point of this widget seen from the root view's widget and in the root view's coordinates.
  struct RootPoint {
    View* root;
    QPointF widget;
    Point view;
  };
  RootPoint rootPoint(QPointF position) const;
  View* hitTarget(QPointF position) const;
  void press(QMouseEvent* event, int clickCount);
  bool showToolTip(const QHelpEvent& event);
  static void takeFirstResponder(View& target);
  Event mouseEvent(EventType type, QPointF position, Qt::KeyboardModifiers modifiers) const;
  std::optional<DraggingInfo> draggingInfo(const QDropEvent& event) const;
  void answerDrag(QDropEvent* event, DragOperation operation);

  View* view_;
  LayerBorderOverlay* borderOverlay_ = nullptr;
  std::weak_ptr<View> mouseTarget_;  // the view that took the press gets the drags and the release
};

}  // namespace pellora::platform
