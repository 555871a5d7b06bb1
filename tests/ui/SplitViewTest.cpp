// The split view's panes, limits, collapse and divider drags, without a backend.
#include <gtest/gtest.h>

#include "platform/ui/SplitView.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// Like the main window's: the lower pane is 200 to 400 high and the only one that collapses.
class InfoPaneLimits : public SplitViewDelegate {
 public:
  View* infoPane = nullptr;
  bool infoPaneFollowsResize = true;
  bool canCollapseSubview(SplitView&, View& view) override { return &view == infoPane; }
  double constrainMinCoordinate(SplitView& split, double, int) override { return split.frame().height() - 400; }
  double constrainMaxCoordinate(SplitView& split, double, int) override { return split.frame().height() - 200; }
  bool shouldAdjustSizeOfSubview(SplitView&, View& view) override { return &view != infoPane || infoPaneFollowsResize; }
};

struct Fixture {
  Window window{Size{300, 700}};
  std::shared_ptr<SplitView> split = std::make_shared<SplitView>();
  std::shared_ptr<View> table = std::make_shared<View>();
  std::shared_ptr<View> info = std::make_shared<View>();
  InfoPaneLimits limits;

  Fixture() {
    split->setDividerStyle(SplitViewDividerStyle::thin);
    split->addArrangedSubview(table);
    split->addArrangedSubview(info);
    limits.infoPane = info.get();
    split->setDelegate(&limits);
    split->setFrame(Rect(0, 0, 300, 700));
    window.contentView()->addSubview(split);
    window.layoutIfNeeded();
  }
  void resize(double height) {
    window.setContentSize(Size{300, height});
    split->setFrame(Rect(0, 0, 300, height));
    window.layoutIfNeeded();
  }
  // The split view fills the window, so a coordinate from its top is 700 less it in the window.
  void press(double fromTop, int clicks = 1) {
    Event event;
    event.type = EventType::leftMouseDown;
    event.locationInWindow = Point{150, 700 - fromTop};
    event.clickCount = clicks;
    View* hit = window.contentView()->hitTest(event.locationInWindow);
    ASSERT_NE(dynamic_cast<SplitViewDivider*>(hit), nullptr) << "no divider at " << fromTop;
    grabbed = hit;
    hit->mouseDown(event);
  }
  void drag(double fromTop) {
    Event event;
    event.type = EventType::leftMouseDragged;
    event.locationInWindow = Point{150, 700 - fromTop};
    grabbed->mouseDragged(event);
  }
  View* grabbed = nullptr;
};
}  // namespace

TEST(SplitView, StacksThePanesFromTheTopWithTheDividerBetween) {
  Fixture f;
  EXPECT_EQ(f.split->dividerThickness(), 1);
  EXPECT_EQ(f.table->frame(), Rect(0, 0, 300, 349.5));
  EXPECT_EQ(f.info->frame(), Rect(0, 350.5, 300, 349.5));
  EXPECT_EQ(f.split->positionOfDivider(0), 349.5);
  EXPECT_EQ(f.split->arrangedSubviews().size(), 2u);

  f.split->setVertical(true);
  f.split->adjustSubviews();
  EXPECT_EQ(f.table->frame().height(), 700);
  EXPECT_EQ(f.table->frame().width() + f.info->frame().width() + 1, 300);
}

TEST(SplitView, DividerPositionsKeepTheLimitsAndCollapseOnlyPastHalfwayBeyondThem) {
  struct Case {
    double position;
    double infoHeight;  // 0 when collapsed
    bool collapsed;
  };
  const Case cases[] = {
      {450, 249, false},
      {100, 399, false},  // the table pane never collapses: the divider stops at 700 - 400
      {-50, 399, false},
      {520, 199, false},  // past the limit of 700 - 200, not halfway to the edge
      {580, 199, false},  // a stored 120 points opens at the limit
      {650, 0, true},
      {700, 0, true},     // the full height: collapsed
      {549, 199, false},  // opened again 150 high: held at the limit
      {360, 339, false},
  };
  Fixture f;
  for (const Case& c : cases) {
    f.split->setPositionOfDivider(c.position, 0);
    EXPECT_EQ(f.split->isSubviewCollapsed(*f.info), c.collapsed) << c.position;
    EXPECT_EQ(f.info->isHidden(), c.collapsed) << c.position;
    EXPECT_EQ(f.info->frame().height(), c.infoHeight) << c.position;
    EXPECT_EQ(f.table->frame().height() + 1 + f.info->frame().height(), 700) << c.position;
    EXPECT_FALSE(f.split->isSubviewCollapsed(*f.table));
  }
}

TEST(SplitView, ResizingKeepsTheLimitsAndSparesPanesThatDoNotAdjust) {
  Fixture f;
  f.split->setPositionOfDivider(450, 0);
  f.resize(1400);
  EXPECT_LE(f.info->frame().height(), 400);
  EXPECT_GE(f.info->frame().height(), 199);

  Fixture fixed;
  fixed.limits.infoPaneFollowsResize = false;
  fixed.split->setPositionOfDivider(450, 0);
  fixed.resize(900);
  EXPECT_EQ(fixed.info->frame().height(), 249);
  EXPECT_EQ(fixed.table->frame().height(), 650);

  // A collapsed pane stays collapsed through a resize.
  fixed.split->setPositionOfDivider(900, 0);
  fixed.resize(600);
  EXPECT_TRUE(fixed.split->isSubviewCollapsed(*fixed.info));
  EXPECT_EQ(fixed.table->frame().height(), 599);
}

TEST(SplitView, DraggingTheDividerMovesItUnderAResizeCursor) {
  Fixture f;
  EXPECT_EQ(f.window.cursorAt(Point{150, 700 - 350}), Cursor::resizeUpDown);
  EXPECT_EQ(f.window.cursorAt(Point{150, 700 - 100}), std::nullopt);

  f.press(351);  // a thin divider is caught a little beside its line
  f.drag(451);
  EXPECT_EQ(f.split->positionOfDivider(0), 449.5);
  f.drag(20);
  EXPECT_EQ(f.split->positionOfDivider(0), 300);
  f.drag(680);
  EXPECT_TRUE(f.split->isSubviewCollapsed(*f.info));
  f.drag(451);
  EXPECT_FALSE(f.split->isSubviewCollapsed(*f.info));
  EXPECT_EQ(f.info->frame().height(), 249.5);
}

TEST(SplitView, DoubleClickOnTheDividerCollapsesTheInfoPaneAndReopensIt) {
  Fixture f;
  f.split->setPositionOfDivider(400, 0);
  f.press(400, 2);
  EXPECT_TRUE(f.split->isSubviewCollapsed(*f.info));
  EXPECT_EQ(f.table->frame().height(), 699);
  f.press(699, 2);
  EXPECT_FALSE(f.split->isSubviewCollapsed(*f.info));
  EXPECT_EQ(f.info->frame().height(), 299);

  // Without a pane that may collapse, a double-click does nothing.
  f.limits.infoPane = nullptr;
  f.press(400, 2);
  EXPECT_FALSE(f.split->isSubviewCollapsed(*f.info));
}
