#include "platform/qt/ScrollPeer.h"

#include <gtest/gtest.h>

#include <QImage>

#include "QColorPrinting.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/FlippedClipView.h"
#include "toolkit/bricks/Wall.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// A 300-point high page, red on its upper half and blue on its lower half, in a 100-point window.
struct ScrollingScreen {
  Window window{Size{120, 100}};
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 120, 100));
  std::shared_ptr<Wall> page = std::make_shared<Wall>(Rect(0, 0, 120, 300));
  explicit ScrollingScreen(bool laidOutBeforeShown = false) {
    scroll->setContentView(std::make_shared<FlippedClipView>());
    page->setTranslatesAutoresizingMaskIntoConstraints(true);
    page->inheritsFlipped = true;
    auto lower = std::make_shared<Wall>(Rect(0, 150, 120, 150));
    lower->setTranslatesAutoresizingMaskIntoConstraints(true);
    lower->setBackgroundColor(Color{0, 0, 1, 1});
    page->setBackgroundColor(Color{1, 0, 0, 1});
    page->addSubview(lower);
    scroll->setDocumentView(page);
    scroll->setHasVerticalScroller(true);
    scroll->setAutohidesScrollers(true);
    window.contentView()->addSubview(scroll);
    if (laidOutBeforeShown) window.layoutIfNeeded();
    window.makeKeyAndOrderFront();
    window.layoutIfNeeded();
  }
  ScrollPeer* peer() const { return dynamic_cast<ScrollPeer*>(scroll->peer()); }
};
}  // namespace

TEST(ScrollPeer, ShowsAnOverlayScrollerThatFollowsAndMovesTheClipView) {
  ScrollingScreen screen;
  ScrollPeer* peer = screen.peer();
  ASSERT_NE(peer, nullptr);
  QScrollBar* scroller = peer->verticalScroller();
  EXPECT_TRUE(scroller->isVisible());
  EXPECT_FALSE(peer->horizontalScroller()->isVisible());
  EXPECT_EQ(scroller->geometry(), QRect(110, 0, 10, 100));
  EXPECT_EQ(scroller->maximum(), 200);
  EXPECT_EQ(scroller->value(), 0);
  EXPECT_EQ(renderImage(screen.window).pixelColor(50, 90), QColor(Qt::red));

  // The user pages down: the document moves up by a page.
  scroller->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(screen.scroll->contentView()->bounds().origin, (Point{0, 100}));
  EXPECT_EQ(renderImage(screen.window).pixelColor(50, 60), QColor(Qt::blue));
  EXPECT_EQ(renderImage(screen.window).pixelColor(50, 40), QColor(Qt::red));

  // Scrolling from code moves the scroller.
  screen.scroll->contentView()->scrollToPoint(Point{0, 200});
  EXPECT_EQ(scroller->value(), 200);

  // A document that fits hides the autohiding scroller.
  screen.page->setFrameSize(Size{120, 80});
  screen.window.layoutIfNeeded();
  EXPECT_FALSE(scroller->isVisible());
}

// A window shown once its tree is built and laid out: the scroller lies above the clip view and
// takes clicks at once.
TEST(ScrollPeer, ScrollersStayAboveTheClipViewWhenShownAfterLayout) {
  ScrollingScreen screen(true);
  QScrollBar* scroller = screen.peer()->verticalScroller();
  ASSERT_TRUE(scroller->isVisible());
  EXPECT_EQ(screen.peer()->childAt(115, 50), scroller);
}
