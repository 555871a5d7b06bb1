/*
 * Tests StackView layout on a fixture with a 300 by 200 root, a stack pinned 10 points from its
 * left and top, and three sized views a, b and c arranged in that order. By default the stack is a
 * row with centerY alignment and 8-point spacing. The tests cover columns with insets, alignments
 * across a row, fill distribution, hiding through visibility priority and through setHidden, and
 * taking views out of the arrangement.
 */
#include "platform/ui/StackView.h"

#include <gtest/gtest.h>

#include "SizedView.h"

using namespace pellora::platform;
using pellora::testing::SizedView;

namespace {
struct StackFixture : ::testing::Test {
  // A flipped-free root of 300 × 200 holding a stack pinned to its top-left corner.
  std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 300, 200));
  std::shared_ptr<StackView> stack = std::make_shared<StackView>();
  std::shared_ptr<SizedView> a = std::make_shared<SizedView>(Size{40, 10});
  std::shared_ptr<SizedView> b = std::make_shared<SizedView>(Size{60, 20});
  std::shared_ptr<SizedView> c = std::make_shared<SizedView>(Size{20, 30});

  StackFixture() {
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(stack);
    // The root is not flipped, so the stack's frame y counts up from the root's bottom.
    LayoutConstraint::activate({stack->leftAnchor().constraintEqualTo(root->leftAnchor(), 10),
                                stack->topAnchor().constraintEqualTo(root->topAnchor(), 10)});
    for (const auto& view : {a, b, c}) stack->addArrangedSubview(view);
  }
  void layout() { root->layoutSubtreeIfNeeded(); }
};
using StackViewLayout = StackFixture;
}  // namespace

TEST_F(StackViewLayout, AColumnPacksItsViewsFromTheTopWithSpacingAndInsets) {
  stack->setOrientation(Orientation::vertical);
  stack->setAlignment(LayoutAttribute::leading);
  stack->setSpacing(5);
  stack->setEdgeInsets(EdgeInsets{1, 2, 3, 4});
  layout();
  // Column: 1 + 10 + 5 + 20 + 5 + 30 + 3 high, 2 + 60 + 4 wide; y up inside the stack.
  EXPECT_EQ(stack->frame(), Rect(10, 200 - 10 - 74, 66, 74));
  // The insets act as top 1, left 2, bottom 3, right 4. The leading alignment puts each view at x
  // 2. a's top sits 1 below the stack's top of 74, and b starts 1 + 10 + 5 = 16 down.
  EXPECT_EQ(a->frame(), Rect(2, 74 - 1 - 10, 40, 10));
  EXPECT_EQ(b->frame(), Rect(2, 74 - 16 - 20, 60, 20));
  // c rests on the bottom inset of 3.
  EXPECT_EQ(c->frame(), Rect(2, 3, 20, 30));
}

TEST_F(StackViewLayout, ARowCentresItsViewsAcrossByDefault) {
  layout();
  EXPECT_EQ(stack->alignment(), LayoutAttribute::centerY);
  EXPECT_EQ(stack->frame().size, (Size{40 + 8 + 60 + 8 + 20, 30}));
  // Centred across the 30-point row: a at (30 - 10) / 2 = 10 and b at 5. x runs 0, then 40 + 8 =
  // 48, then 48 + 60 + 8 = 116.
  EXPECT_EQ(a->frame(), Rect(0, 10, 40, 10));
  EXPECT_EQ(b->frame(), Rect(48, 5, 60, 20));
  EXPECT_EQ(c->frame(), Rect(116, 0, 20, 30));
}

TEST_F(StackViewLayout, AlignmentsAcrossARow) {
  const struct {
    LayoutAttribute alignment;
    // With top alignment a's bottom is 30 - 10 = 20, with bottom alignment 0, and with height a
    // stretches to the full 30.
    double aY;  // a's bottom in the 30-point high row (y up)
    double aHeight;
  } cases[] = {
      {LayoutAttribute::top, 20, 10},
      {LayoutAttribute::bottom, 0, 10},
      {LayoutAttribute::height, 0, 30},
  };
  for (const auto& probe : cases) {
    // One stack is reused, and it is laid out again after each change of alignment.
    stack->setAlignment(probe.alignment);
    layout();
    EXPECT_EQ(a->frame().minY(), probe.aY) << attributeName(probe.alignment);
    EXPECT_EQ(a->frame().height(), probe.aHeight) << attributeName(probe.alignment);
  }
}

TEST_F(StackViewLayout, FillStretchesTheLastViewToTheEdge) {
  stack->setDistribution(StackViewDistribution::fill);
  stack->widthAnchor().constraintEqualToConstant(200)->setActive(true);
  layout();
  EXPECT_EQ(stack->frame().width(), 200);
  EXPECT_EQ(a->frame().minX(), 0);
  EXPECT_EQ(c->frame().maxX(), 200);
  // Two 8-point gaps stay fixed, so the three views share 184 points between them.
  EXPECT_EQ(a->frame().width() + b->frame().width() + c->frame().width(), 200 - 16);
}

TEST_F(StackViewLayout, AViewHiddenByItsVisibilityPriorityStaysASubviewAndComesBack) {
  stack->setOrientation(Orientation::vertical);
  stack->setSpacing(2);
  layout();
  const Rect shownC = c->frame();
  ASSERT_EQ(stack->frame().height(), 10 + 2 + 20 + 2 + 30);

  // notVisible hides b but leaves it arranged and a subview of the stack. The stack lists b among
  // its detached views.
  stack->setVisibilityPriority(stackViewVisibilityPriority::notVisible, *b);
  layout();
  EXPECT_TRUE(b->isHidden());
  EXPECT_EQ(b->superview(), stack.get());
  EXPECT_EQ(stack->arrangedSubviews().size(), 3u);
  EXPECT_EQ(stack->detachedViews(), std::vector<View*>{b.get()});
  EXPECT_EQ(stack->frame().height(), 10 + 2 + 30);
  // With y up, c spans 0 to 30, so after the 2-point gap a starts at 32.
  EXPECT_EQ(a->frame().minY(), 30 + 2);

  stack->setVisibilityPriority(stackViewVisibilityPriority::mustHold, *b);
  layout();
  EXPECT_FALSE(b->isHidden());
  EXPECT_TRUE(stack->detachedViews().empty());
  EXPECT_EQ(stack->frame().height(), 10 + 2 + 20 + 2 + 30);
  // b comes back between a and c, and c, at the bottom, keeps its earlier frame.
  EXPECT_EQ(c->frame(), shownC);
}

TEST_F(StackViewLayout, HiddenViewsDetachUnlessTheStackKeepsThem) {
  b->setHidden(true);
  layout();
  // A hidden view is detached by default, so b's 60 points and one gap drop out of the width.
  EXPECT_EQ(stack->frame().width(), 40 + 8 + 20);
  stack->setDetachesHiddenViews(false);
  layout();
  // Once the stack stops detaching hidden views, b keeps its slot even while hidden.
  EXPECT_EQ(stack->frame().width(), 40 + 8 + 60 + 8 + 20);
  // Hidden by its owner, not by the stack: a visibility priority does not show it.
  stack->setVisibilityPriority(stackViewVisibilityPriority::mustHold, *b);
  EXPECT_TRUE(b->isHidden());
}

TEST_F(StackViewLayout, RemovingAnArrangedViewFromItsSuperviewTakesItOutOfTheStack) {
  b->removeFromSuperview();
  layout();
  // Removing b from the stack's subviews also takes it out of the arranged views.
  EXPECT_EQ(stack->arrangedSubviews().size(), 2u);
  EXPECT_EQ(stack->frame().width(), 40 + 8 + 20);
  // Removed only from the arrangement, a view stays a subview and keeps out of the layout.
  stack->removeArrangedSubview(*c);
  EXPECT_EQ(c->superview(), stack.get());
  layout();
  // Only a is left, so there is no gap and the width is 40.
  EXPECT_EQ(stack->frame().width(), 40);
}
