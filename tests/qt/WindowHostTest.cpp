/*
 * Tests the Qt window host in three parts: it sends mouse presses to the view that the library's
 * own hit test picks, it sends key presses to the first responder, and it stores and restores a
 * window's frame under its autosave name. Qt measures points down from the top left, while the
 * views expect window coordinates measured up from the bottom left. The expected strings below
 * check both the routing and that flip. RecordingView logs every event as text, so each test
 * compares the whole sequence at once. The mouse helper delivers each event to the child widget Qt
 * finds under the point, as the running application would.
 */
#include "platform/qt/WindowHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "platform/core/UserDefaults.h"
#include "platform/qt/WindowFrameAutosave.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// Writes down the events it takes; it takes mouse presses only where it is told to.
class RecordingView : public View {
 public:
  using View::View;
  // Events in the order they arrive. Mouse events read "down {x, y} xN" and keys read "key N".
  std::vector<std::string> heard;
  // Backs acceptsFirstResponder, so makeFirstResponder refuses this view until a test sets it to
  // true.
  bool takesKeys = false;

  void mouseDown(const Event& event) override { note("down", event); }
  void mouseDragged(const Event& event) override { note("dragged", event); }
  void mouseUp(const Event& event) override { note("up", event); }
  void keyDown(const Event& event) override { heard.push_back("key " + std::to_string(event.keyCode)); }
  bool acceptsFirstResponder() const override { return takesKeys; }

 private:
  // Logs the point in window coordinates and the click count. In a window 100 high, a Qt press at
  // (20, 80) is logged as "down {20, 20} x1".
  void note(const std::string& what, const Event& event) {
    heard.push_back(what + " " + toString(event.locationInWindow) + " x" + std::to_string(event.clickCount));
  }
};

// Takes every press inside its superview, hidden or not (as the map's overlay does).
class CatchAllView : public RecordingView {
 public:
  using RecordingView::RecordingView;
  // Ignores the view's own frame and its hidden flag: any point inside the superview's bounds
  // returns this view.
  View* hitTest(Point point) override {
    return superview() != nullptr && superview()->bounds().contains(point) ? this : nullptr;
  }
};
// Mouse events as the application delivers them: to the widget under the point.
void mouse(QWidget* window, QPoint point, void (*send)(QWidget*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint, int)) {
  // childAt gives the innermost widget under the point, so the point is mapped from the window
  // into that widget before it is sent.
  QWidget* under = window->childAt(point);
  ASSERT_NE(under, nullptr);
  // The -1 passed last is QTest's default event delay.
  send(under, Qt::LeftButton, {}, under->mapFrom(window, point), -1);
}
}  // namespace

TEST(WindowHost, SendsMousePressesToTheViewOurHitTestFindsWithWindowCoordinates) {
  Window window(Size{200, 100});
  window.makeKeyAndOrderFront();
  WindowHost* host = WindowHost::of(window);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->isVisible());
  auto target = std::make_shared<RecordingView>(Rect(10, 10, 50, 30));
  window.contentView()->addSubview(target);

  // (20, 80) down from the top left is (20, 20) up from the bottom left, inside the target.
  mouse(host, QPoint(20, 80), QTest::mousePress);
  // The move event is built by hand and sent to the widget that got the press, with LeftButton in
  // its buttons, so the host reports it as mouseDragged.
  QWidget* pressed = host->childAt(20, 80);
  QMouseEvent drag(QEvent::MouseMove, pressed->mapFrom(host, QPointF(25, 85)), QCursor::pos(), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(pressed, &drag);
  mouse(host, QPoint(25, 85), QTest::mouseRelease);
  // With a height of 100, (25, 85) flips to (25, 15). The drag carries click count 0, and the
  // press and release carry 1.
  EXPECT_EQ(target->heard, (std::vector<std::string>{"down {20, 20} x1", "dragged {25, 15} x0", "up {25, 15} x1"}));

  // An overlay whose hit test takes everything gets presses even while hidden.
  auto overlay = std::make_shared<CatchAllView>(Rect(0, 0, 200, 100));
  // Hidden, yet it still takes the press, because the host asks the hit test and the hit test
  // ignores the hidden flag.
  overlay->setHidden(true);
  window.contentView()->addSubview(overlay);
  target->heard.clear();
  mouse(host, QPoint(20, 80), QTest::mouseClick);
  // The overlay was added after the target and covers the whole window, so the target hears
  // nothing.
  EXPECT_TRUE(target->heard.empty());
  ASSERT_FALSE(overlay->heard.empty());
  EXPECT_EQ(overlay->heard.front(), "down {20, 20} x1");
}

TEST(WindowHost, SendsKeysToTheFirstResponder) {
  Window window(Size{100, 100});
  auto field = std::make_shared<RecordingView>(Rect(0, 0, 50, 50));
  window.contentView()->addSubview(field);
  window.makeKeyAndOrderFront();
  // Refused while takesKeys is false.
  EXPECT_FALSE(window.makeFirstResponder(field.get()));
  field->takesKeys = true;
  ASSERT_TRUE(window.makeFirstResponder(field.get()));
  QTest::keyClick(WindowHost::of(window), Qt::Key_Escape);
  QTest::keyClick(WindowHost::of(window), Qt::Key_Right);
  // Escape is expected as key code 53 and the right arrow as 124.
  EXPECT_EQ(field->heard, (std::vector<std::string>{"key 53", "key 124"}));
}

TEST(WindowHost, KeepsTheFrameUnderItsAutosaveNameAndPutsItBack) {
  // Removes any frame left over from an earlier run, so the restore below can only see what this
  // block stores.
  UserDefaults::standard().remove(WindowFrameAutosave::key("testWindow"));
  {
    Window window(Size{300, 200});
    window.setFrameAutosaveName("testWindow");
    window.makeKeyAndOrderFront();
    // Moving and resizing the host widget also changes the window's content size.
    WindowHost::of(window)->setGeometry(40, 50, 320, 210);
    EXPECT_EQ(window.contentSize(), (Size{320, 210}));
    window.orderOut();
  }
  // By the end of the block above, the frame has been stored under the autosave name.
  const auto saved = WindowFrameAutosave::restore(UserDefaults::standard(), "testWindow");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, QRect(40, 50, 320, 210));

  Window again(Size{300, 200});
  again.setFrameAutosaveName("testWindow");
  again.makeKeyAndOrderFront();
  // The new window takes the saved geometry instead of its own 300 by 200.
  EXPECT_EQ(WindowHost::of(again)->geometry(), QRect(40, 50, 320, 210));
  EXPECT_EQ(again.contentSize(), (Size{320, 210}));
}

TEST(WindowFrameAutosave, IgnoresWhatIsNotAFrame) {
  // A defaults object of its own, so these values never touch the standard defaults.
  UserDefaults defaults{std::filesystem::path()};
  // A plain string is not a frame, even when it holds four numbers.
  defaults.set(WindowFrameAutosave::key("w"), "12 12 300 200");
  EXPECT_FALSE(WindowFrameAutosave::restore(defaults, "w").has_value());
  // A dictionary whose width is 0 is rejected too.
  defaults.set(WindowFrameAutosave::key("w"), DefaultsValue::Dictionary{{"x", 1}, {"y", 2}, {"width", 0}, {"height", 5}});
  EXPECT_FALSE(WindowFrameAutosave::restore(defaults, "w").has_value());
  // An empty autosave name restores nothing.
  EXPECT_FALSE(WindowFrameAutosave::restore(defaults, "").has_value());
}
