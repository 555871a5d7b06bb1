/*
 * Mirrors each view in a Qt widget. attach finds the view's peer or makes one (a control's, a
 * registered maker's, or a plain one) and brings its place, properties and subviews up to date,
 * recursing down the tree; the view then calls back on each change. Points move between Qt's
 * top-left widget space and the view's bounds, whose y may run upward. Painting turns the painter
 * into view space for the view to draw. Presses, wheel turns, pinches, tooltips and drags are
 * hit-tested from the root view and handed to the view found.
 */
#include "platform/qt/PeerWidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainterPath>
#include <QRegion>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/EventConversion.h"
#include "platform/qt/LayerShadow.h"
#include "platform/qt/QtDragging.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtDrawingContext.h"
#include "platform/ui/Window.h"
#include "platform/qt/ScrollPeer.h"
#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
// Makers are tried in order after the control check. The list starts with the scroll view's maker
// and registerMaker appends to it, so a later maker is asked only when every earlier one returns
// null.
std::vector<PeerWidget::Maker>& makers() {
  static std::vector<PeerWidget::Maker> registered{
      [](View& view, QWidget* parent) -> PeerWidget* {
        auto* scrollView = dynamic_cast<ScrollView*>(&view);
        return scrollView != nullptr ? new ScrollPeer(*scrollView, parent) : nullptr;
      },
  };
  return registered;
}

// A control of a known kind comes before any maker. A view no maker claims still gets a plain
// PeerWidget, so this never returns null.
PeerWidget* makePeer(View& view, QWidget* parent) {
  if (auto* control = dynamic_cast<Control*>(&view)) {
    if (const ControlKind* kind = ControlKind::find(*control)) return new ControlPeer(*control, *kind, parent);
  }
  for (const auto& maker : makers()) {
    if (PeerWidget* made = maker(view, parent)) return made;
  }
  return new PeerWidget(view, parent);
}

Qt::CursorShape toQCursorShape(Cursor cursor) {
  switch (cursor) {
    case Cursor::iBeam: return Qt::IBeamCursor;
    case Cursor::pointingHand: return Qt::PointingHandCursor;
    case Cursor::openHand: return Qt::OpenHandCursor;
    case Cursor::closedHand: return Qt::ClosedHandCursor;
    case Cursor::crosshair: return Qt::CrossCursor;
    case Cursor::resizeLeftRight: return Qt::SizeHorCursor;
    case Cursor::resizeUpDown: return Qt::SizeVerCursor;
    case Cursor::operationNotAllowed: return Qt::ForbiddenCursor;
    case Cursor::arrow: break;
  }
  // The arrow case, and any value the switch does not name, fall through to the arrow cursor.
  return Qt::ArrowCursor;
}

// Rounds the edges rather than origin and size apart, so neighbouring frames keep sharing an edge.
// For example, x from 0.4 to 10.6 gives left 0 and width 11.
QRect rounded(const Rect& rect) {
  const int left = static_cast<int>(std::lround(rect.minX()));
  const int top = static_cast<int>(std::lround(rect.minY()));
  return QRect(left, top, static_cast<int>(std::lround(rect.maxX())) - left,
               static_cast<int>(std::lround(rect.maxY())) - top);
}

// The bounds as the layer draws them: rounded when the layer has a corner radius.
QPainterPath layerShape(const Rect& bounds, double radius) {
  QPainterPath path;
  path.addRoundedRect(toQRectF(bounds), radius, radius);
  return path;
}
}  // namespace

// A maker added after a view already has its peer leaves that peer as it is: makers are asked only
// when a view has none.
void PeerWidget::registerMaker(Maker maker) { makers().push_back(std::move(maker)); }

// Null for a view with no peer, or whose peer is not a PeerWidget.
PeerWidget* PeerWidget::of(const View& view) { return dynamic_cast<PeerWidget*>(view.peer()); }

// Reuses the view's existing peer, only moving it under the new parent when that differs. It then
// follows geometry, properties and subviews; followSubviews attaches each subview in turn, so the
// whole subtree is brought up to date.
PeerWidget* PeerWidget::attach(View& view, QWidget* parent) {
  PeerWidget* widget = of(view);
  if (widget == nullptr) {
    widget = makePeer(view, parent);
  } else if (widget->parentWidget() != parent) {
    widget->setParent(parent);
  }
  widget->followGeometry();
  widget->followProperties();
  widget->followSubviews();
  return widget;
}

// Puts the view's frame into Qt's top-left space inside its parent's widget. For example, with
// parent bounds at origin 0 and height 100, unflipped, a frame at y 10 with height 20 lands at y =
// 100 - 30 = 70. A view with no superview sits at the origin.
Rect PeerWidget::topLeftFrame(const View& view) {
  const Rect frame = view.frame();
  const View* parent = view.superview();
  if (parent == nullptr) return Rect(Point(), frame.size);
  const Rect parentBounds = parent->bounds();
  const double x = frame.minX() - parentBounds.minX();
  const double y = parent->isFlipped() ? frame.minY() - parentBounds.minY()
                                       : parentBounds.height() - (frame.maxY() - parentBounds.minY());
  return Rect(Point{x, y}, frame.size);
}

PeerWidget::PeerWidget(View& view, QWidget* parent) : QWidget(parent), view_(&view) {
  // Set at once, so of() finds this widget during the follow calls attach makes next.
  view.setPeer(this);
  // Moves without a button reach the window's tracking areas.
  setMouseTracking(true);
}

PeerWidget::~PeerWidget() {
  // The view's link is cleared only while it still points here, since another peer may have taken
  // its place.
  if (view_ != nullptr && view_->peer() == this) view_->setPeer(nullptr);
}

// Widget y counts down from the top, while an unflipped view's y counts up from its bounds'
// bottom. For example, bounds (0, 0, 50, 100), unflipped, take widget (5, 10) to view (5, 90).
// widgetPoint is the inverse.
Point PeerWidget::viewPoint(QPointF widgetPoint) const {
  const Rect bounds = view_->bounds();
  const double y = view_->isFlipped() ? widgetPoint.y() : bounds.height() - widgetPoint.y();
  return Point{widgetPoint.x() + bounds.minX(), y + bounds.minY()};
}

QPointF PeerWidget::widgetPoint(Point viewPoint) const {
  const Rect bounds = view_->bounds();
  const double fromTop = view_->isFlipped() ? viewPoint.y - bounds.minY() : bounds.maxY() - viewPoint.y;
  return QPointF(viewPoint.x - bounds.minX(), fromTop);
}

// Tree, geometry and properties ----------------------------------------------------------------------

void PeerWidget::frameChanged(View&) {
  followGeometry();
  // The children's places depend on this view's height and scroll offset.
  for (const auto& subview : view_->subviews()) {
    if (PeerWidget* child = of(*subview)) child->followGeometry();
  }
  // Repaints, since a new size or scroll offset moves what the view draws.
  update();
}

void PeerWidget::needsDisplay(View&, const Rect& rect) {
  const QPointF a = widgetPoint(rect.origin);
  const QPointF b = widgetPoint(Point{rect.maxX(), rect.maxY()});
  // Both corners go through widgetPoint. normalized() puts the rect back upright where an
  // unflipped view swaps top and bottom, and the rect grows by a pixel on each side so partly
  // covered pixels at its edges are repainted too.
  update(QRectF(a, b).normalized().toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PeerWidget::subviewsChanged(View&) { followSubviews(); }

void PeerWidget::propertiesChanged(View&) {
  followProperties();
  update();
}

// The link is cut both ways and the widget leaves the tree. deleteLater leaves the deletion to the
// event loop rather than doing it while callers are still on the stack.
void PeerWidget::viewDestroyed(View& view) {
  view.setPeer(nullptr);
  view_ = nullptr;
  // Children whose views live on are let go; their views' next superview takes them again.
  for (QObject* child : children()) {
    if (auto* peer = dynamic_cast<PeerWidget*>(child)) {
      peer->hide();
      // Once unparented, a child is not deleted along with this widget.
      peer->setParent(nullptr);
    }
  }
  hide();
  setParent(nullptr);
  deleteLater();
}

void PeerWidget::followGeometry() {
  if (view_ == nullptr) return;
  const QRect geometry = rounded(topLeftFrame(*view_));
  // Only a change of size reshapes the mask and the border; a move alone keeps them.
  // viewGeometryChanged is called on every follow, whether anything moved or not.
  if (geometry != this->geometry()) {
    const bool resized = geometry.size() != this->geometry().size();
    setGeometry(geometry);
    if (resized) followLayerShape();
  }
  viewGeometryChanged();
}

// A layer's rounded corners clip the subviews too (the widget's mask holds for its children), and
// its border is drawn by a widget kept above them.
void PeerWidget::followLayerShape() {
  const ViewLayer* layer = view_ != nullptr ? view_->layer() : nullptr;
  // A mask is needed only when the layer both clips and rounds its corners: a widget already clips
  // its children to its square rect.
  if (layer != nullptr && layer->masksToBounds && layer->cornerRadius > 0) {
    setMask(QRegion(layerShape(Rect(0, 0, width(), height()), layer->cornerRadius).toFillPolygon().toPolygon()));
  } else if (!mask().isEmpty()) {
    clearMask();
  }
  // borderColor may be absent; a border needs a colour and a positive width.
  const bool bordered = layer != nullptr && layer->borderColor && layer->borderWidth > 0;
  if (!bordered) {
    // Deleting null does nothing, so this step also covers having no overlay.
    delete borderOverlay_;
    borderOverlay_ = nullptr;
    return;
  }
  if (borderOverlay_ == nullptr) {
    // The overlay is a child of this widget; followSubviews raises it again after every restacking
    // so it stays above the subviews.
    borderOverlay_ = new LayerBorderOverlay(*this);
    borderOverlay_->show();
  }
  borderOverlay_->setGeometry(rect());
  borderOverlay_->raise();
  borderOverlay_->update();
}

// Alpha fades the whole subtree, through an opacity effect unless the layer's shadow holds the
// widget's one effect.
void PeerWidget::followAlpha() {
  const double alpha = view_->alphaValue();
  auto* fade = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  if (alpha >= 1) {
    if (fade != nullptr) setGraphicsEffect(nullptr);
    return;
  }
  if (fade == nullptr && graphicsEffect() != nullptr) return;
  if (fade == nullptr) {
    fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade);
  }
  fade->setOpacity(alpha);
}

void PeerWidget::followProperties() {
  if (view_ == nullptr) return;
  // Hiding the widget hides the peers of the whole subtree with it.
  setVisible(!view_->isHidden());
  setToolTip(toQString(view_->toolTip()));
  // Drops are accepted only when the view has registered at least one dragged type.
  setAcceptDrops(!view_->registeredDraggedTypes().empty());
  setObjectName(toQString(view_->identifier()));
  setAccessibleName(toQString(view_->accessibilityLabel()));
  if (const auto cursor = view_->cursor()) {
    setCursor(toQCursorShape(*cursor));
  } else {
    unsetCursor();
  }
  // The shadow is set before alpha, so when both apply the shadow takes the widget's one effect
  // and followAlpha leaves it there.
  followLayerShadow(*this, view_->layer());
  followAlpha();
  followLayerShape();
}

void PeerWidget::followSubviews() {
  if (view_ == nullptr) return;
  // Each subview is attached and raised in subview order, so the last subview ends up on top.
  for (const auto& subview : view_->subviews()) attach(*subview, this)->raise();
  // Children whose view is gone, or now belongs to another superview, are hidden and unparented,
  // to be taken up by their new parent's attach.
  for (QObject* child : children()) {
    auto* peer = dynamic_cast<PeerWidget*>(child);
    if (peer != nullptr && (peer->view_ == nullptr || peer->view_->superview() != view_)) {
      peer->hide();
      peer->setParent(nullptr);
    }
  }
  if (borderOverlay_ != nullptr) borderOverlay_->raise();
  subviewsRestacked();
}

// Painting ----------------------------------------------------------------------------------------

void PeerWidget::paintEvent(QPaintEvent* event) {
  if (view_ == nullptr) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Rect bounds = view_->bounds();
  // For an unflipped view the y axis is turned upward (shift down by the height, then mirror), and
  // the bounds' origin is then shifted away so view coordinates land on widget pixels.
  if (!view_->isFlipped()) {
    painter.translate(0, bounds.height());
    painter.scale(1, -1);
  }
  painter.translate(-bounds.minX(), -bounds.minY());

  // QRect's right() and bottom() are the last pixels inside, hence the +1. min and abs keep the
  // dirty rect upright whichever way y runs.
  const QRect exposed = event->rect();
  const Point a = viewPoint(exposed.topLeft());
  const Point b = viewPoint(QPointF(exposed.right() + 1, exposed.bottom() + 1));
  const Rect dirty(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));

  // save and restore bracket the layer clip set in paintLayerBackground, so that clip ends with
  // this paint.
  painter.save();
  paintLayerBackground(painter);
  QtDrawingContext context(painter);
  {
    DrawingContext::Scope scope(context);
    view_->draw(dirty);
  }
  painter.restore();
  // Painting clears the view's pending display flag.
  view_->setNeedsDisplay(false);
}

void PeerWidget::paintLayerBackground(QPainter& painter) {
  const ViewLayer* layer = view_->layer();
  if (layer == nullptr) return;
  // With a corner radius of 0 the path is just the bounds rect.
  const QPainterPath shape = layerShape(view_->bounds(), layer->cornerRadius);
  if (layer->backgroundColor) painter.fillPath(shape, toQColor(*layer->backgroundColor));
  // The clip comes after the fill, so the view's own drawing stays within the rounded shape.
  if (layer->masksToBounds) painter.setClipPath(shape, Qt::IntersectClip);
}

// The border lies inside the bounds, as a layer draws it, above the subviews.
void PeerWidget::paintLayerBorder(QPainter& painter) {
  const ViewLayer* layer = view_ != nullptr ? view_->layer() : nullptr;
  if (layer == nullptr || !layer->borderColor || layer->borderWidth <= 0) return;
  painter.setRenderHint(QPainter::Antialiasing);
  // The pen straddles its path, so the path is inset by half the width to keep the whole stroke
  // inside, and the radius shrinks by the same amount but never below zero. For example, width 2
  // and radius 6 give inset 1 and radius 5.
  const double inset = layer->borderWidth / 2;
  QPen pen(toQColor(*layer->borderColor));
  pen.setWidthF(layer->borderWidth);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const double radius = std::max(0.0, layer->cornerRadius - inset);
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

LayerBorderOverlay::LayerBorderOverlay(PeerWidget& owner) : QWidget(&owner), owner_(owner) {
  // Clicks pass through to the peer and its subviews below.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void LayerBorderOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  owner_.paintLayerBorder(painter);
}

// Mouse ---------------------------------------------------------------------------------------------

PeerWidget::RootPoint PeerWidget::rootPoint(QPointF position) const {
  // Points are resolved from the root view: the position is mapped into the root's widget, then
  // into root view coordinates. Without a root widget, the position is used as it is.
  View* root = view_->rootView();
  PeerWidget* rootWidget = of(*root);
  const QPointF inRoot = rootWidget != nullptr ? mapTo(rootWidget, position) : position;
  return {root, inRoot, rootWidget != nullptr ? rootWidget->viewPoint(inRoot) : viewPoint(inRoot)};
}

Event PeerWidget::mouseEvent(EventType type, QPointF position, Qt::KeyboardModifiers modifiers) const {
  const RootPoint point = rootPoint(position);
  Event event;
  event.type = type;
  // The window location's y runs up from the root's bottom: with a root height of 300, widget y 50
  // gives 250.
  event.locationInWindow = Point{point.widget.x(), point.root->frame().height() - point.widget.y()};
  event.modifierFlags = modifierFlags(modifiers);
  return event;
}

View* PeerWidget::hitTarget(QPointF position) const {
  const RootPoint point = rootPoint(position);
  // The hit test runs from the root, so the target can be any view under the point, not only this
  // one.
  return point.root->hitTest(point.view);
}

// A click makes the view under it (or its nearest container that takes it) the first responder,
// as a table clicked takes the keyboard and the edit menu; a control's own widget does so through
// Qt's focus.
void PeerWidget::takeFirstResponder(View& target) {
  View* view = &target;
  while (view != nullptr && !view->acceptsFirstResponder()) view = view->superview();
  // A view whose peer is a ControlPeer gets the keyboard through Qt's focus, so it is left alone
  // here.
  if (view == nullptr || ControlPeer::of(*view) != nullptr) return;
  if (Window* window = view->window()) window->makeFirstResponder(view);
}

void PeerWidget::press(QMouseEvent* event, int clickCount) {
  if (view_ == nullptr) return;
  View* target = hitTarget(event->position());
  if (target == nullptr) return;
  event->accept();
  const bool right = event->button() == Qt::RightButton;
  Event pressed = mouseEvent(right ? EventType::rightMouseDown : EventType::leftMouseDown, event->position(),
                             event->modifiers());
  pressed.clickCount = clickCount;
  // A right press goes only to rightMouseDown: it does not move the first responder and starts no
  // drag tracking.
  if (right) {
    target->rightMouseDown(pressed);
    return;
  }
  // The first responder changes before mouseDown, so the target handles the press already holding
  // the keyboard.
  takeFirstResponder(*target);
  // The target is held weakly, so if it is destroyed mid-drag it is just skipped at the next move
  // or release.
  mouseTarget_ = target->weak_from_this();
  target->mouseDown(pressed);
}

void PeerWidget::mousePressEvent(QMouseEvent* event) { press(event, 1); }

// Qt sends a double click's second press here instead of as a plain press, hence a click count of
// 2.
void PeerWidget::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void PeerWidget::mouseMoveEvent(QMouseEvent* event) {
  const auto target = mouseTarget_.lock();
  // Drags go to the press target even when the pointer leaves it, and only while the left button
  // is down.
  if (view_ == nullptr || target == nullptr || !(event->buttons() & Qt::LeftButton)) return;
  target->mouseDragged(mouseEvent(EventType::leftMouseDragged, event->position(), event->modifiers()));
}

void PeerWidget::mouseReleaseEvent(QMouseEvent* event) {
  const auto target = mouseTarget_.lock();
  if (view_ == nullptr || target == nullptr || event->button() != Qt::LeftButton) return;
  mouseTarget_.reset();
  Event released = mouseEvent(EventType::leftMouseUp, event->position(), event->modifiers());
  // A release always carries a click count of 1, even after a double click.
  released.clickCount = 1;
  target->mouseUp(released);
}

void PeerWidget::wheelEvent(QWheelEvent* event) {
  if (view_ == nullptr) return;
  View* target = hitTarget(event->position());
  if (target == nullptr) return;
  event->accept();
  Event scrolled = mouseEvent(EventType::scrollWheel, event->position(), event->modifiers());
  // Pixel deltas where the device gives them, else 15-degree wheel steps of 30 points.
  const QPoint pixels = event->pixelDelta();
  // angleDelta is in eighths of a degree, so one 15-degree notch reads 120 and gives 30 points; x
  // and y scale alike.
  const QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(event->angleDelta()) / 120.0 * 30.0;
  scrolled.scrollingDeltaX = delta.x();
  scrolled.scrollingDeltaY = delta.y();
  target->scrollWheel(scrolled);
}

// The tooltip of the view a click there would reach (or of its nearest container with one): an
// overlay above a picture, taking no click there, takes no tooltip either.
bool PeerWidget::showToolTip(const QHelpEvent& event) {
  if (view_ == nullptr) return false;
  View* target = hitTarget(event.pos());
  // When nothing is hit, false lets QWidget's default handling take the event.
  if (target == nullptr) return false;
  while (target != nullptr && target->toolTip().empty()) target = target->superview();
  // With no tooltip anywhere up the chain, any tip showing is hidden and the event is still
  // claimed, so the widget's own tooltip is not shown in its place.
  if (target == nullptr) {
    QToolTip::hideText();
    return true;
  }
  QToolTip::showText(event.globalPos(), toQString(target->toolTip()), this);
  return true;
}

// Pinches on a touchpad arrive as native zoom gestures.
bool PeerWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && showToolTip(static_cast<QHelpEvent&>(*event))) return true;
  if (event->type() != QEvent::NativeGesture) return QWidget::event(event);
  auto* gesture = static_cast<QNativeGestureEvent*>(event);
  // Pinches a view takes return true; everything else goes to QWidget's handling.
  if (view_ == nullptr || gesture->gestureType() != Qt::ZoomNativeGesture) return QWidget::event(event);
  View* target = hitTarget(gesture->position());
  if (target == nullptr) return QWidget::event(event);
  Event pinched = mouseEvent(EventType::magnify, gesture->position(), gesture->modifiers());
  pinched.magnification = gesture->value();
  target->magnify(pinched);
  return true;
}

// Drags and drops ------------------------------------------------------------------------------------

std::optional<DraggingInfo> PeerWidget::draggingInfo(const QDropEvent& event) const {
  if (view_ == nullptr || event.mimeData() == nullptr) return std::nullopt;
  DraggingInfo info;
  // Only the types the view registered are read from the MIME data; if none are found, the view is
  // not offered the drag.
  info.pasteboard = fromMimeData(*event.mimeData(), view_->registeredDraggedTypes());
  if (info.pasteboard.pasteboardItems().empty()) return std::nullopt;
  // Only drags that began in this process have a source.
  info.fromThisApplication = event.source() != nullptr;
  // The location is worked out as for a drag move, and only its window point is kept.
  info.location = mouseEvent(EventType::leftMouseDragged, event.position(), event.modifiers()).locationInWindow;
  return info;
}

// A move is ours to make only within the program: from elsewhere a drop is taken as a copy (or a
// link), so that the sending program never deletes its files after the drop.
void PeerWidget::answerDrag(QDropEvent* event, DragOperation operation) {
  if (operation == DragOperation::none) {
    event->ignore();
    return;
  }
  // A move from the view stays a move only for drags from this process. A move from outside falls
  // back to copy, then to link, as far as the source offers them.
  Qt::DropAction action = operation == DragOperation::move ? Qt::MoveAction : Qt::CopyAction;
  if (action == Qt::MoveAction && event->source() == nullptr) {
    if (event->possibleActions() & Qt::CopyAction) action = Qt::CopyAction;
    else if (event->possibleActions() & Qt::LinkAction) action = Qt::LinkAction;
  }
  // A drop action the source does not allow is refused.
  if (!(event->possibleActions() & action)) {
    event->ignore();
    return;
  }
  event->setDropAction(action);
  event->accept();
}

// A drag of a registered type is let in even where it cannot drop yet, so that its moves keep
// coming (the first follows at once) and decide.
void PeerWidget::dragEnterEvent(QDragEnterEvent* event) {
  const auto info = draggingInfo(*event);
  if (!info) {
    event->ignore();
    return;
  }
  answerDrag(event, view_->draggingEntered(*info));
  // The enter is accepted whatever answerDrag decided, so a none from draggingEntered does not
  // turn the drag away.
  event->accept();
}

void PeerWidget::dragMoveEvent(QDragMoveEvent* event) {
  const auto info = draggingInfo(*event);
  // A drag whose data no longer converts is answered none.
  answerDrag(event, info ? view_->draggingUpdated(*info) : DragOperation::none);
}

void PeerWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  // If the view is already gone, draggingExited is skipped.
  if (view_ != nullptr) view_->draggingExited();
  event->accept();
}

void PeerWidget::dropEvent(QDropEvent* event) {
  const auto info = draggingInfo(*event);
  if (!info) {
    event->ignore();
    return;
  }
  // The operation the last update allowed, asked again here as the drop may come without one.
  const DragOperation operation = view_->draggingUpdated(*info);
  // performDragOperation runs only when the update allows an operation, and the drop is accepted
  // with that operation only if it returns true.
  const bool taken = operation != DragOperation::none && view_->performDragOperation(*info);
  answerDrag(event, taken ? operation : DragOperation::none);
}

}  // namespace pellora::platform
