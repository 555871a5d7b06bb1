/*
 * Tests ScrollView using a 100 by 50 scroll view over a 100 by 200 document. It checks the clip
 * view's frame with and without a border, that the scroll origin stays inside the document, wheel
 * scrolling in a flipped document together with hit testing, and when autohiding scrollers show.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "SizedView.h"

using namespace pellora::platform;

namespace {
class FlippedClipView : public ClipView {
 public:
  bool isFlipped() const override { return true; }
};

class FlippedView : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

struct ScrollFixture : ::testing::Test {
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 50));
  std::shared_ptr<View> document = std::make_shared<View>(Rect(0, 0, 100, 200));
  ScrollFixture() { scroll->setDocumentView(document); }
};
using ScrollViewTest = ScrollFixture;
}  // namespace

TEST_F(ScrollViewTest, TheClipViewFillsTheScrollViewInsideItsBorder) {
  scroll->layoutSubtreeIfNeeded();
  EXPECT_EQ(scroll->contentView()->frame(), Rect(0, 0, 100, 50));
  scroll->setBorderType(BorderType::lineBorder);
  scroll->layoutSubtreeIfNeeded();
  // A line border takes 1 point from each side: 100 - 2 wide and 50 - 2 high.
  EXPECT_EQ(scroll->contentView()->frame(), Rect(1, 1, 98, 48));
}

TEST_F(ScrollViewTest, ScrollingKeepsTheVisibleRectInsideTheDocument) {
  scroll->layoutSubtreeIfNeeded();
  ClipView* clip = scroll->contentView();
  clip->scrollToPoint(Point{0, 120});
  EXPECT_EQ(clip->bounds().origin, (Point{0, 120}));
  EXPECT_EQ(clip->documentVisibleRect(), Rect(0, 120, 100, 50));
  clip->scrollToPoint(Point{-5, 500});
  // x stops at 0, and y stops at the document height less the visible height: 200 - 50 = 150.
  EXPECT_EQ(clip->bounds().origin, (Point{0, 150}));
  // A document that shrinks pulls the scroll position back.
  document->setFrameSize(Size{100, 80});
  // The largest origin is now 80 - 50 = 30.
  EXPECT_EQ(clip->bounds().origin, (Point{0, 30}));
}

TEST_F(ScrollViewTest, TheWheelScrollsTowardsTheTopOfAFlippedDocumentAndHitTestingFollows) {
  // Replacing the clip view keeps the document view, as the assertion checks. A flipped page then
  // replaces the document, so the item's y of 60 counts from the top.
  scroll->setContentView(std::make_shared<FlippedClipView>());
  ASSERT_EQ(scroll->documentView(), document.get());
  auto page = std::make_shared<FlippedView>(Rect(0, 0, 100, 200));
  scroll->setDocumentView(page);
  document = page;
  auto item = std::make_shared<View>(Rect(0, 60, 100, 20));  // 60 points from the top
  document->addSubview(item);
  scroll->layoutSubtreeIfNeeded();

  Event wheel;
  wheel.type = EventType::scrollWheel;
  wheel.scrollingDeltaY = -50;  // fingers up: shows what lies further down
  document->scrollWheel(wheel);  // passed up to the scroll view
  // A negative delta moves the visible origin 50 points down the flipped document.
  EXPECT_EQ(scroll->contentView()->bounds().origin, (Point{0, 50}));
  // The item now shows 10 points below the visible top; y up in the scroll view: 50 - 10 - 20.
  EXPECT_EQ(item->convertRectToView(item->bounds(), scroll.get()), Rect(0, 20, 100, 20));
  // In the scroll view, with y up, the item covers y 20 to 40, so 35 hits the item. At 45 the
  // point lies above the item, in the document's visible top 10 points.
  EXPECT_EQ(scroll->hitTest(Point{50, 35}), item.get());
  EXPECT_EQ(scroll->hitTest(Point{50, 45}), document.get());
}

TEST_F(ScrollViewTest, AutohidingScrollersShowOnlyWhenTheDocumentIsLarger) {
  scroll->layoutSubtreeIfNeeded();
  scroll->setHasVerticalScroller(true);
  EXPECT_TRUE(scroll->showsVerticalScroller());
  scroll->setAutohidesScrollers(true);
  // Autohiding still shows the vertical scroller, because the document's 200 points exceed the
  // visible 50.
  EXPECT_TRUE(scroll->showsVerticalScroller());
  document->setFrameSize(Size{100, 40});
  EXPECT_FALSE(scroll->showsVerticalScroller());
  // No horizontal scroller was ever asked for, so it stays hidden.
  EXPECT_FALSE(scroll->showsHorizontalScroller());
}
