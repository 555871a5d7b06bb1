// Alpha fades and click recognizers on views.
#include <gtest/gtest.h>

#include "platform/ui/ClickGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

using namespace pellora::platform;

// advance is a static call that moves every running fade on by the given seconds. Fades are
// linear, so 0 to 1 over 0.2 seconds reads 0.25 after 0.05.
TEST(ViewAnimation, FadesTheAlphaOverItsDurationAndANewFadeTakesOverWhereTheOldOneIs) {
  auto overlay = std::make_shared<View>();
  overlay->setAlphaValue(0);
  ViewAnimation::fadeAlpha(*overlay, 1, 0.2);
  EXPECT_TRUE(ViewAnimation::isAnimating(*overlay));
  ViewAnimation::advance(0.05);
  EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.25);
  ViewAnimation::advance(0.05);
  EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.5);

  // The pointer leaves halfway: back to 0 from 0.5, over a new 0.2 seconds.
  ViewAnimation::fadeAlpha(*overlay, 0, 0.2);
  // The new fade starts from the current 0.5 and falls 2.5 per second, so it reads 0.5 - 0.25 =
  // 0.25 after 0.1.
  ViewAnimation::advance(0.1);
  EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.25);
  // Advancing past the end stops at the target and ends the fade.
  ViewAnimation::advance(0.5);
  EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0);
  EXPECT_FALSE(ViewAnimation::isAnimating(*overlay));

  // A zero duration sets the alpha at once, without waiting for advance.
  ViewAnimation::fadeAlpha(*overlay, 0.7, 0);
  EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.7);

  // A view that goes away mid-fade is dropped.
  auto gone = std::make_shared<View>();
  ViewAnimation::fadeAlpha(*gone, 0, 0.2);
  // The view is destroyed with its fade pending. Advancing afterwards must not reach it, and the
  // test passes by running through.
  gone.reset();
  ViewAnimation::advance(0.3);
}

// Event locations are in window coordinates. With root at the origin, 150,150 lies inside the
// cell's 100 to 200 square, and the picture passes its press and release up to the cell's
// recognizer.
TEST(ClickGestureRecognizer, FiresForAClickOnTheViewOrPassedUpByASubviewButNotForAPressDraggedAway) {
  auto root = std::make_shared<View>(Rect(0, 0, 400, 400));
  auto cell = std::make_shared<View>(Rect(100, 100, 100, 100));
  auto picture = std::make_shared<View>(Rect(10, 10, 80, 80));
  root->addSubview(cell);
  cell->addSubview(picture);
  int clicks = 0;
  View* clicked = nullptr;
  cell->addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([&](ClickGestureRecognizer& recognizer) {
    ++clicks;
    clicked = recognizer.view();
  }));
  ASSERT_EQ(cell->gestureRecognizers().size(), 1u);

  auto at = [](EventType type, double x, double y) {
    Event event;
    event.type = type;
    event.locationInWindow = Point{x, y};
    event.clickCount = 1;
    return event;
  };
  picture->mouseDown(at(EventType::leftMouseDown, 150, 150));
  picture->mouseUp(at(EventType::leftMouseUp, 150, 150));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clicked, cell.get());

  cell->mouseDown(at(EventType::leftMouseDown, 150, 150));
  // 350,350 lies outside the cell, so the release does not complete a click.
  cell->mouseUp(at(EventType::leftMouseUp, 350, 350));  // let go outside
  EXPECT_EQ(clicks, 1);

  cell->removeGestureRecognizer(*cell->gestureRecognizers().front());
  cell->mouseDown(at(EventType::leftMouseDown, 150, 150));
  cell->mouseUp(at(EventType::leftMouseUp, 150, 150));
  EXPECT_EQ(clicks, 1);
}
