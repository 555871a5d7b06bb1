/*
 * Feeds the local event monitors. For key, button, move and wheel events that reach a program
 * window, it finds the WindowHost owning that window, converts the Qt event into the view tree's
 * Event, and lets the monitors decide whether delivery goes on. hostOf ties a QWindow back to its
 * top-level widget, and pointerEvent fills in the pointer's fields.
 */
#include "platform/qt/EventMonitorFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <optional>

#include "platform/qt/EventConversion.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/EventMonitor.h"

namespace pellora::platform {

namespace {
// Searches the top-level widgets for the one whose native window is the watched one. It returns
// null when watched is not a QWindow or its widget is not a WindowHost, so events of other windows
// pass untouched.
WindowHost* hostOf(QObject* watched) {
  auto* window = qobject_cast<QWindow*>(watched);
  if (window == nullptr) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowHandle() == window) return dynamic_cast<WindowHost*>(widget);
  }
  return nullptr;
}

std::optional<Event> pointerEvent(const WindowHost& host, QEvent& event) {
  auto* pointer = static_cast<QSinglePointEvent*>(&event);
  Event converted;
  // Qt measures y downward from the top, while the view tree measures it from the bottom. In a
  // host 400 high, a press at y 100 lands at y 300.
  converted.locationInWindow = Point{pointer->position().x(), host.height() - pointer->position().y()};
  converted.modifierFlags = modifierFlags(pointer->modifiers());
  // Any button other than the right one, the middle one included, is reported as left.
  const bool right = pointer->button() == Qt::RightButton;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      converted.type = right ? EventType::rightMouseDown : EventType::leftMouseDown;
      converted.clickCount = event.type() == QEvent::MouseButtonDblClick ? 2 : 1;
      return converted;
    case QEvent::MouseButtonRelease:
      converted.type = right ? EventType::rightMouseUp : EventType::leftMouseUp;
      converted.clickCount = 1;
      return converted;
    case QEvent::MouseMove:
      converted.type = (pointer->buttons() & Qt::LeftButton) ? EventType::leftMouseDragged : EventType::mouseMoved;
      return converted;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(&event);
      const QPoint pixels = wheel->pixelDelta();
      // Trackpads report pixels. A wheel with only angles reports 120 per notch, which is scaled
      // here to 30 units per notch.
      const QPointF delta = !pixels.isNull() ? QPointF(pixels) : QPointF(wheel->angleDelta()) / 120.0 * 30.0;
      converted.type = EventType::scrollWheel;
      converted.scrollingDeltaX = delta.x();
      converted.scrollingDeltaY = delta.y();
      return converted;
    }
    default:
      return std::nullopt;
  }
}
}  // namespace

bool EventMonitorFilter::eventFilter(QObject* watched, QEvent* event) {
  // Nothing is converted while no monitor is installed. Only window objects are handled, so a
  // widget's later copy of the same event is not seen again.
  if (!EventMonitor::anyInstalled() || !watched->isWindowType()) return false;
  std::optional<Event> converted;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (hostOf(watched) == nullptr) return false;
      converted = keyEvent(*static_cast<QKeyEvent*>(event),
                           event->type() == QEvent::KeyPress ? EventType::keyDown : EventType::keyUp);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel: {
      const WindowHost* host = hostOf(watched);
      if (host == nullptr) return false;
      converted = pointerEvent(*host, *event);
      break;
    }
    default:
      return false;
  }
  // Returning true stops Qt from delivering the event. That happens only when the event was
  // converted and a monitor swallowed it, meaning runLocalMonitors returned false.
  return converted && !EventMonitor::runLocalMonitors(*converted);
}

}  // namespace pellora::platform
