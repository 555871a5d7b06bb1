/*
 * Exercises the layout directive types on a flipped 300 by 200 container holding views tagged A
 * and B, each fixed at 50 by 20. A directive resolves its tag references against the container it
 * is given, makes constraints with createConstraints, and reports the view it describes
 * (subjectItem) and the view its constraints belong on (constraintsTarget). applyLayoutDirectives
 * installs a list of them, LayoutDirectiveBuilder::buildBlock gathers directives and lists into
 * one list, and SubjectFirstLayoutDirectiveList bundles several behind the first one's subject.
 */
#include <gtest/gtest.h>

#include "toolkit/bricks/ConstantValueLayoutDirective.h"
#include "toolkit/bricks/LayoutDirectiveBuilder.h"
#include "toolkit/bricks/RelationshipLayoutDirective.h"
#include "toolkit/bricks/RelationshipWithContainer.h"
#include "toolkit/bricks/RelativeValueLayoutDirective.h"
#include "toolkit/bricks/SubjectFirstLayoutDirectiveList.h"
#include "LayoutTestViews.h"

using namespace pellora;
using namespace pellora::platform;
using namespace pellora::testing_views;
using Direction = SmartLayoutDirectionsType;

namespace {
// gtest builds a fresh fixture for each test, so every test works on new tag objects and new
// views.
struct Fixture : testing::Test {
  LayoutTagPtr a = LayoutTag::make("A");
  LayoutTagPtr b = LayoutTag::make("B");
  std::shared_ptr<View> container = makeContainer();
  std::shared_ptr<View> viewA = addTagged(*container, a);
  std::shared_ptr<View> viewB = addTagged(*container, b);
};
using LayoutDirectives = Fixture;
}  // namespace

TEST_F(LayoutDirectives, RelationshipBetweenTagsMakesOneNamedConstraintOnTheCommonSuperview) {
  const auto directive =
      std::make_shared<RelationshipLayoutDirective>(tagRef(a), tagRef(b), -8, Direction::right, Direction::left, 750);
  const ConstraintList made = directive->createConstraints(*container);
  ASSERT_EQ(made.size(), 1u);
  // The identifier reads subject.attribute(other tag), the offset -8 is written as a subtraction,
  // and the priority follows the @.
  EXPECT_EQ(made[0]->description(), "A.right(B): NSView[A].right == NSView[B].left - 8 @750");
  EXPECT_EQ(directive->subjectItem(*container), viewA.get());
  EXPECT_EQ(directive->constraintsTarget(*container), container.get());

  // placeB relates B to its superview, the container, and topB lines B's top up with A's.
  const auto placeB = std::make_shared<RelationshipWithContainer>(tagRef(b), -20, Direction::right, Direction::right, 750);
  const auto topA = std::make_shared<RelationshipWithContainer>(tagRef(a), 10, Direction::top, Direction::top, 750);
  const auto topB = std::make_shared<RelationshipLayoutDirective>(tagRef(b), tagRef(a), 0, Direction::top, Direction::top, 750);
  applyLayoutDirectives(LayoutDirectiveBuilder::buildBlock(directive, placeB, topA, topB), *container);
  // A relationship with the container names no other tag, so the parentheses in its identifier
  // stay empty.
  EXPECT_EQ(placeB->createConstraints(*container)[0]->identifier(), "B.right()");
  container->layoutSubtreeIfNeeded();
  // Worked: B.right = 300 - 20 = 280, so B's x = 280 - 50 = 230; A.top = 10 and B.top = A.top;
  // A.right = B.left - 8 = 222, so A's x = 222 - 50 = 172.
  EXPECT_EQ(viewB->frame(), Rect(230, 10, 50, 20));
  EXPECT_EQ(viewA->frame(), Rect(172, 10, 50, 20));
  // Only the four directive constraints are on the container; the fixture's fixed sizes are not
  // counted there.
  EXPECT_EQ(container->constraints().size(), 4u);
}

TEST_F(LayoutDirectives, ItemsOfDifferentOwnersInstallOnTheContainer) {
  const auto inner = addTagged(*container, nullptr, 100, 100);
  const auto c = LayoutTag::make("C");
  const auto nested = addTagged(*inner, c, 10, 10);
  const auto directive =
      std::make_shared<RelationshipLayoutDirective>(tagRef(c), tagRef(a), 4, Direction::left, Direction::right, 750);
  // C sits inside inner while A sits directly in the container, so the constraint goes on the
  // container, the view holding both.
  EXPECT_EQ(directive->constraintsTarget(*container), container.get());
  const auto same =
      std::make_shared<RelationshipLayoutDirective>(tagRef(a), tagRef(b), 0, Direction::centerY, Direction::centerY, 750);
  EXPECT_EQ(same->constraintsTarget(*container), container.get());
  const auto withinInner = std::make_shared<RelationshipWithContainer>(tagRef(c), 3, Direction::top, Direction::top, 750);
  // A relationship with the container means the subject's own superview, which for C is inner, and
  // the constraint is installed there.
  EXPECT_EQ(withinInner->constraintsTarget(*container), inner.get());
  // No identifier unless both sides are tag references.
  const auto capture = std::make_shared<RelationshipWithContainer>(withinInner, 0, Direction::left, Direction::left, 750);
  EXPECT_EQ(capture->createConstraints(*container).back()->identifier(), "");
}

TEST_F(LayoutDirectives, BaselineMeansTheFirstBaseline) {
  const auto directive =
      std::make_shared<RelationshipLayoutDirective>(tagRef(a), tagRef(b), 0, Direction::baseline, Direction::lastBaseline, 750);
  const auto made = directive->createConstraints(*container);
  // A plain baseline becomes the first baseline, while lastBaseline passes through unchanged.
  EXPECT_EQ(made[0]->firstAttribute(), LayoutAttribute::firstBaseline);
  EXPECT_EQ(made[0]->secondAttribute(), LayoutAttribute::lastBaseline);
  EXPECT_EQ(asNSLayoutConstraintAttribute(Direction::firstBaseline), LayoutAttribute::firstBaseline);
  EXPECT_EQ(asNSLayoutConstraintAttribute(Direction::centerX), LayoutAttribute::centerX);
}

TEST_F(LayoutDirectives, ConstantAndRelativeValues) {
  const auto atLeast = std::make_shared<ConstantValueLayoutDirective>(tagRef(a), LayoutAttribute::width,
                                                                      LayoutRelation::greaterThanOrEqual, 60, 750);
  const auto made = atLeast->createConstraints(*container);
  ASSERT_EQ(made.size(), 1u);
  // The constant directive's description carries no identifier prefix, only the constraint and its
  // priority.
  EXPECT_EQ(made[0]->description(), "NSView[A].width >= 60 @750");
  EXPECT_EQ(atLeast->constraintsTarget(*container), container.get());

  const auto sameWidth =
      std::make_shared<RelativeValueLayoutDirective>(atLeast, tagRef(b), LayoutAttribute::width, LayoutRelation::equal);
  const auto relative = sameWidth->createConstraints(*container);
  ASSERT_EQ(relative.size(), 1u);  // the nested directive's own constraint is not collected
  EXPECT_EQ(relative[0]->description(), "NSView[A].width == NSView[B].width");
  // No priority is passed here, so the constraint is required at 1000 and the description drops
  // the @ suffix.
  EXPECT_EQ(relative[0]->priority(), 1000);
}

TEST_F(LayoutDirectives, ListsConcatenateInOrder) {
  EXPECT_TRUE(LayoutDirectiveBuilder::buildBlock().empty());
  const auto first = std::make_shared<RelationshipWithContainer>(tagRef(a), 1, Direction::left, Direction::left, 750);
  const auto second = std::make_shared<RelationshipWithContainer>(tagRef(b), 2, Direction::left, Direction::left, 750);
  const LayoutDirectiveList pair = LayoutDirectiveBuilder::buildBlock(first, second);
  ASSERT_EQ(pair.size(), 2u);
  // buildBlock keeps the very directive objects in order, and given a list plus a directive it
  // flattens them into one list of three.
  EXPECT_EQ(pair[0].get(), first.get());
  EXPECT_EQ(pair[1].get(), second.get());
  EXPECT_EQ(LayoutDirectiveBuilder::buildBlock(pair, first).size(), 3u);

  const auto shared = std::make_shared<SubjectFirstLayoutDirectiveList>(LayoutDirectiveBuilder::buildBlock(
      std::make_shared<RelationshipLayoutDirective>(tagRef(a), tagRef(b), 0, Direction::left, Direction::left, 750),
      std::make_shared<RelationshipLayoutDirective>(tagRef(a), tagRef(b), 0, Direction::top, Direction::top, 750)));
  // Each member's constraint comes out in member order, and the bundle's subject is the first
  // member's, here viewA.
  const auto made = shared->createConstraints(*container);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->identifier(), "A.left(B)");
  EXPECT_EQ(made[1]->identifier(), "A.top(B)");
  EXPECT_EQ(shared->subjectItem(*container), viewA.get());
  // asLayoutDirective wraps the whole bundle as one directive.
  EXPECT_EQ(shared->asLayoutDirective().size(), 1u);
}

TEST_F(LayoutDirectives, ProgrammingErrorsStop) {
  // RelationshipLayoutDirective refuses below, above, before and after; applying a directive that
  // uses one stops the process with "not supported".
  for (const Direction direction : {Direction::below, Direction::above, Direction::before, Direction::after}) {
    const auto directive =
        std::make_shared<RelationshipLayoutDirective>(tagRef(a), tagRef(b), 0, direction, Direction::top, 750);
    EXPECT_DEATH(applyLayoutDirectives({directive}, *container), "not supported");
  }
  // An empty bundle makes no constraints, but it has no first member to ask for a subject or
  // target, so both queries stop.
  const auto empty = std::make_shared<SubjectFirstLayoutDirectiveList>(LayoutDirectiveList{});
  EXPECT_TRUE(empty->createConstraints(*container).empty());
  EXPECT_DEATH(empty->subjectItem(*container), "SubjectFirstLayoutDirectiveList");
  EXPECT_DEATH(empty->constraintsTarget(*container), "SubjectFirstLayoutDirectiveList");
  auto lonely = std::make_shared<View>();
  // A view with no superview has no owning view on which its constraints could be installed.
  EXPECT_DEATH(constraintTarget(*lonely), "LayoutItem has no owning view for constraint installation");
}
