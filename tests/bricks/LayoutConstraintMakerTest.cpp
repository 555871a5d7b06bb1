/*
 * Checks LayoutConstraintMaker, which gathers constraints for one view into a list, in call order,
 * without activating them. Chained setters make constraints against constants, while fillContainer
 * and LayoutConstraintMakerWithRelation make them against another view and append to the same
 * list. The tests install that list themselves and lay out a flipped 300 by 200 container to see
 * the frames the constraints produce.
 */
#include "toolkit/bricks/LayoutConstraintMaker.h"

#include <gtest/gtest.h>

#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"
#include "LayoutTestViews.h"

using namespace pellora;
using namespace pellora::platform;
using pellora::testing_views::makeContainer;

TEST(LayoutConstraintMaker, CollectsRequiredConstraintsInCallOrder) {
  auto view = std::make_shared<View>();
  LayoutConstraintMaker maker(*view);
  // Each setter returns the maker, so the chain appends five constraints; width appears three
  // times with different relations, and all three are kept side by side.
  maker.width(100).minHeight(20).maxWidth(300).minWidth(10).height(5);
  const auto& c = maker.constraints();
  ASSERT_EQ(c.size(), 5u);
  struct Expected {
    LayoutAttribute attribute;
    LayoutRelation relation;
    double constant;
  };
  const Expected expected[] = {{LayoutAttribute::width, LayoutRelation::equal, 100},
                               {LayoutAttribute::height, LayoutRelation::greaterThanOrEqual, 20},
                               {LayoutAttribute::width, LayoutRelation::lessThanOrEqual, 300},
                               {LayoutAttribute::width, LayoutRelation::greaterThanOrEqual, 10},
                               {LayoutAttribute::height, LayoutRelation::equal, 5}};
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i]->firstItem(), view.get());
    EXPECT_EQ(c[i]->firstAttribute(), expected[i].attribute);
    EXPECT_EQ(c[i]->relation(), expected[i].relation);
    EXPECT_EQ(c[i]->constant(), expected[i].constant);
    EXPECT_EQ(c[i]->secondItem(), nullptr);
    // None of these setters takes a priority, so all five come out required at 1000 and still
    // inactive until someone installs them.
    EXPECT_EQ(c[i]->priority(), 1000);
    EXPECT_FALSE(c[i]->isActive());
  }
}

TEST(LayoutConstraintMaker, FillContainerPinsFourEdges) {
  auto container = makeContainer(300, 200);
  auto child = std::make_shared<View>();
  child->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(child);
  LayoutConstraintMaker maker(*child);
  maker.fillContainer();
  const auto& c = maker.constraints();
  ASSERT_EQ(c.size(), 4u);
  const LayoutAttribute order[] = {LayoutAttribute::top, LayoutAttribute::bottom, LayoutAttribute::left,
                                   LayoutAttribute::right};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(c[i]->firstAttribute(), order[i]);
    EXPECT_EQ(c[i]->secondAttribute(), order[i]);
    EXPECT_EQ(c[i]->secondItem(), container.get());
    EXPECT_EQ(c[i]->constant(), 0);
    EXPECT_EQ(c[i]->relation(), LayoutRelation::equal);
  }
  // The list is installed on the child even though it refers to the container; layout then gives
  // the child the container's full 300 by 200 bounds.
  child->addConstraints(c);
  container->layoutSubtreeIfNeeded();
  EXPECT_EQ(child->frame(), Rect(0, 0, 300, 200));
}

TEST(LayoutConstraintMaker, RelationStepPinsAndScales) {
  auto container = makeContainer(300, 200);
  auto child = std::make_shared<View>();
  child->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(child);
  LayoutConstraintMaker maker(*child);
  // The relation step takes the other view in its constructor and appends into maker's list, so
  // its three constraints come before the width added afterwards.
  LayoutConstraintMakerWithRelation(maker, *container)
      .pin(LayoutAttribute::left, LayoutAttribute::left, 10)
      .pin(LayoutAttribute::top, LayoutAttribute::top, 5)
      .height(0.25);
  maker.width(40);
  ASSERT_EQ(maker.constraints().size(), 4u);
  const auto& scaled = maker.constraints()[2];
  EXPECT_EQ(scaled->firstAttribute(), LayoutAttribute::height);
  EXPECT_EQ(scaled->secondAttribute(), LayoutAttribute::width);
  EXPECT_EQ(scaled->multiplier(), 0.25);
  EXPECT_EQ(scaled->constant(), 0);
  container->addConstraints(maker.constraints());
  container->layoutSubtreeIfNeeded();
  // Worked: left 10, top 5 (the container is flipped, so y grows downward), width 40, and height =
  // container width 300 × 0.25 = 75.
  EXPECT_EQ(child->frame(), Rect(10, 5, 40, 75));
}

TEST(LayoutConstraintMakerDeathTest, FillContainerNeedsASuperview) {
  auto view = std::make_shared<View>();
  LayoutConstraintMaker maker(*view);
  // Without a superview fillContainer has nothing to pin to and stops the process with a message
  // naming itself.
  EXPECT_DEATH(maker.fillContainer(), "fillContainer");
}
