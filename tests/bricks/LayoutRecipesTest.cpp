/*
 * Covers the tag bookkeeping and recipe directives behind layout. LayoutTagManager::shared records
 * the tags given to each view and finds a tagged view under an anchor. A tag reference resolves to
 * such a view, or else to a layout guide registered on the container with setTaggedLayoutGuides.
 * LayoutRecipeNamespace::Block resolves its tag to a view and applies, inside that view, the
 * directives its closure returns. Unresolvable references, and Blocks aimed at a guide, stop the
 * process.
 */
#include "toolkit/bricks/LayoutRecipes.h"

#include <gtest/gtest.h>

#include "toolkit/bricks/LayoutTagManager.h"
#include "toolkit/bricks/RelationshipWithContainer.h"
#include "toolkit/bricks/TaggedLayoutGuides.h"
#include "LayoutTestViews.h"

using namespace pellora;
using namespace pellora::platform;
using namespace pellora::testing_views;
using Direction = SmartLayoutDirectionsType;

TEST(LayoutTagManager, RecordsTagsPerViewAndForgetsFreedViews) {
  auto& manager = LayoutTagManager::shared();
  auto never = std::make_shared<View>();
  // A view never given tags answers no value, whereas one given an empty list answers an empty
  // list, so the two states stay apart.
  EXPECT_FALSE(manager.layoutTags(*never).has_value());
  auto empty = std::make_shared<View>();
  manager.setLayoutTags(*empty, {});
  ASSERT_TRUE(manager.layoutTags(*empty).has_value());
  EXPECT_TRUE(manager.layoutTags(*empty)->empty());

  auto tagged = std::make_shared<View>();
  const auto first = LayoutTag::make("first");
  const auto second = LayoutTag::make("second");
  manager.addLayoutTag(*tagged, first);
  manager.addLayoutTag(*tagged, second);
  // Tags are kept in the order they were added.
  EXPECT_EQ(*manager.layoutTags(*tagged), (std::vector<LayoutTagPtr>{first, second}));
  tagged.reset();
  // A new view often takes the freed one's place in memory; it starts without tags all the same.
  auto next = std::make_shared<View>();
  EXPECT_FALSE(manager.layoutTags(*next).has_value());
}

TEST(LayoutTagManager, FindsTheVeryTagObjectDirectChildrenFirst) {
  const auto tag = LayoutTag::make("T");
  const auto lookalike = LayoutTag::make("T");
  // The two tags compare equal, yet the lookups below match only the very object that was
  // registered.
  EXPECT_TRUE(*tag == *lookalike);
  auto anchor = makeContainer();
  auto firstChild = addTagged(*anchor, nullptr);
  auto grandchild = addTagged(*firstChild, tag);
  auto secondChild = addTagged(*anchor, tag);
  auto& manager = LayoutTagManager::shared();
  // Both a direct child and a grandchild carry the tag; the direct child wins even though the
  // untagged first child, holding the grandchild, comes earlier.
  EXPECT_EQ(manager.firstViewWithTag(*anchor, tag), secondChild.get());
  EXPECT_EQ(manager.firstViewWithTag(*firstChild, tag), grandchild.get());
  EXPECT_EQ(manager.firstViewWithTag(*anchor, lookalike), nullptr);
  EXPECT_EQ(manager.firstViewWithTag(*secondChild, tag), nullptr);  // the anchor itself never matches
}

TEST(LayoutRecipes, TagReferencesResolveToViewsThenTaggedGuides) {
  auto container = makeContainer();
  const auto tag = LayoutTag::make("field");
  const auto guideTag = LayoutTag::make("gap");
  auto field = addTagged(*container, tag);
  auto guide = std::make_shared<LayoutGuide>();
  container->addLayoutGuide(guide);
  setTaggedLayoutGuides(*container, {{LayoutTag::make("gap"), guide}});  // found by equal description
  EXPECT_EQ(tagRef(tag)->resolveItem(*container), field.get());
  // guideTag matches no view, so resolution falls through to the guides registered on the
  // container.
  EXPECT_EQ(tagRef(guideTag)->resolveItem(*container), guide.get());
  EXPECT_EQ(tagRef(tag)->resolverDebugDescription(), "LayoutTag(field)");
  // A bare tag reference only names an item: it makes no constraints of its own and targets the
  // container it was resolved in.
  EXPECT_TRUE(tagRef(tag)->createConstraints(*container).empty());
  EXPECT_EQ(tagRef(tag)->constraintsTarget(*container), container.get());
  // Guides are registered per view, so field, a child, has none of the container's.
  EXPECT_TRUE(taggedLayoutGuides(*field).empty());
}

TEST(LayoutRecipes, BlocksApplyTheirDirectivesInsideTheResolvedView) {
  auto container = makeContainer(300, 200);
  const auto panelTag = LayoutTag::make("panel");
  const auto buttonTag = LayoutTag::make("button");
  auto panel = addTagged(*container, panelTag, 100, 80);
  auto button = addTagged(*panel, buttonTag, 30, 10);
  int evaluations = 0;
  const auto block = std::make_shared<LayoutRecipeNamespace::Block>(tagRef(panelTag), [&] {
    ++evaluations;
    return LayoutDirectiveList{
        std::make_shared<RelationshipWithContainer>(tagRef(buttonTag), -5, Direction::right, Direction::right, 750),
        std::make_shared<RelationshipWithContainer>(tagRef(buttonTag), -5, Direction::bottom, Direction::bottom, 750)};
  });
  const auto made = block->createConstraints(*container);
  ASSERT_EQ(made.size(), 2u);
  // Inside the block the panel plays the container, so the button's right edge is related to the
  // panel's.
  EXPECT_EQ(made[0]->description(), "button.right(): NSView[button].right == NSView[panel].right - 5 @750");
  EXPECT_EQ(block->subjectItem(*container), panel.get());
  // The block's subject is the panel, but its constraints go on the outer container it was given.
  EXPECT_EQ(block->constraintsTarget(*container), container.get());
  applyLayoutDirectives(
      {block, std::make_shared<RelationshipWithContainer>(tagRef(panelTag), 10, Direction::left, Direction::left, 750),
       std::make_shared<RelationshipWithContainer>(tagRef(panelTag), 10, Direction::top, Direction::top, 750)},
      *container);
  EXPECT_EQ(evaluations, 2);  // the closure runs each time the block makes constraints
  container->layoutSubtreeIfNeeded();
  EXPECT_EQ(panel->frame(), Rect(10, 10, 100, 80));
  // Worked: x = panel width 100 - 5 - button width 30 = 65.
  EXPECT_EQ(button->frame(), Rect(65, 5, 30, 10));  // the panel is not flipped: 5 above its bottom

  const auto none = std::make_shared<LayoutRecipeNamespace::Block>(tagRef(panelTag), [] { return LayoutDirectiveList{}; });
  EXPECT_TRUE(none->createConstraints(*container).empty());
}

TEST(LayoutRecipesDeathTest, UnresolvableReferencesStop) {
  auto container = makeContainer();
  const auto missing = LayoutTag::make("missing");
  // A tag with neither a view nor a guide behind it stops the process when its subject is asked
  // for.
  EXPECT_DEATH(tagRef(missing)->subjectItem(*container), "could not resolve item: LayoutTag\\(missing\\)");
  const auto guideTag = LayoutTag::make("guide");
  auto guide = std::make_shared<LayoutGuide>();
  container->addLayoutGuide(guide);
  setTaggedLayoutGuides(*container, {{guideTag, guide}});
  const auto onGuide = std::make_shared<LayoutRecipeNamespace::Block>(tagRef(guideTag), [] { return LayoutDirectiveList{}; });
  // A Block needs a view to apply its directives in, so a tag resolving to a guide stops it.
  EXPECT_DEATH(onGuide->createConstraints(*container),
               "Block directive requires a view, not a layout guide: LayoutTag\\(guide\\)");
  const auto nowhere = std::make_shared<LayoutRecipeNamespace::Block>(tagRef(missing), [] { return LayoutDirectiveList{}; });
  // A tag that resolves to nothing also stops the Block, with a message containing the same words.
  EXPECT_DEATH(nowhere->createConstraints(*container), "Block directive requires a view");
}
