/*
 * Tests the Wall brick and the walls built on it. Covered are background fills, drawing closures
 * and one-point borders, the layer settings, and the lifetime of a wall alongside its factory and
 * end-of-life bag. Then come TabWall page switching, the defaults of GridWall and the
 * intrinsic-size views, and walls that route their bricks into a special effects view. Drawing is
 * checked by recording the operations a wall issues into a RecordingDrawingContext while that
 * context is the current one.
 */
#include "toolkit/bricks/Wall.h"
#include "../core/DebugTraces.h"

#include <gtest/gtest.h>

#include "LayoutTestViews.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/RecordingDrawingContext.h"
#include "toolkit/bricks/GridWall.h"
#include "toolkit/bricks/TabWall.h"
#include "toolkit/bricks/ViewWithInstrinsicSize.h"
#include "toolkit/bricks/WallWithInstrinsicSize.h"
#include "toolkit/bricks/WallWithSpecialEffectsView.h"
#include "toolkit/bricks/WallWithUnconfiguredSpecialEffectsView.h"

using namespace pellora;
using platform::Color;
using platform::Rect;
using platform::RecordingDrawingContext;
using Operations = std::vector<std::string>;

namespace {
// The Scope makes context current only while draw runs over the full bounds. The recorded
// operations come back as strings such as "fillRect {{0, 0}, {40, 20}} copy".
Operations drawn(Wall& wall) {
  RecordingDrawingContext context;
  platform::DrawingContext::Scope scope(context);
  wall.draw(wall.bounds());
  return context.operations();
}

// The frame starts at the origin, so bounds and frame have the same size.
std::shared_ptr<Wall> wallOf(double width, double height) { return std::make_shared<Wall>(Rect(0, 0, width, height)); }
}  // namespace

TEST(Wall, ANewWallDrawsNothingAndHasNoLayer) {
  auto wall = wallOf(40, 20);
  EXPECT_TRUE(drawn(*wall).empty());
  // A wall starts without a layer; only the layer setters below turn one on.
  EXPECT_FALSE(wall->wantsLayer());
  EXPECT_FALSE(wall->isFlipped());
  EXPECT_FALSE(wall->translatesAutoresizingMaskIntoConstraints());
  EXPECT_EQ(wall->className(), "Wall");
  // isFlipped reports the public inheritsFlipped field directly.
  wall->inheritsFlipped = true;
  EXPECT_TRUE(wall->isFlipped());
}

TEST(Wall, FillsItsBackgroundWithTheContextsCompositing) {
  auto wall = wallOf(40, 20);
  // needsDisplay is cleared first. Setting the colour then marks the whole bounds dirty, so
  // dirtyRect equals the full 40 by 20 bounds.
  wall->setNeedsDisplay(false);
  wall->setBackgroundColor(Color{1, 0, 0, 1});
  EXPECT_EQ(wall->dirtyRect(), wall->bounds());
  RecordingDrawingContext context;
  // The copy operation is set on the context before drawing. The fill records "copy", so the wall
  // fills with the context's current compositing rather than choosing its own.
  context.setCompositingOperation(platform::CompositingOperation::copy);
  context.clear();
  platform::DrawingContext::Scope scope(context);
  wall->draw(wall->bounds());
  EXPECT_EQ(context.operations(), (Operations{"setFillColor 1 0 0 1", "fillRect {{0, 0}, {40, 20}} copy"}));
}

TEST(Wall, ADrawingClosureReplacesTheBackgroundColour) {
  auto wall = wallOf(40, 20);
  wall->setBackgroundColor(Color{1, 0, 0, 1});
  std::vector<Rect> asked;
  // The closure gets the rect passed to draw and takes over completely, so neither the colour nor
  // a fill is recorded.
  wall->backgroundDrawingFunc = [&](const Rect& rect) { asked.push_back(rect); };
  EXPECT_TRUE(drawn(*wall).empty());
  EXPECT_EQ(asked, std::vector<Rect>{Rect(0, 0, 40, 20)});
}

TEST(Wall, DrawsOnePointBordersThatDoNotOverlap) {
  const Color gray{0.5, 0.5, 0.5, 1};
  auto wall = wallOf(40, 20);
  wall->borderColor = gray;
  // For a 40 by 20 wall the top border is the strip at y 19 (20 minus 1), one point high and the
  // full width. It comes after one fill colour and one stroke colour operation.
  wall->drawTopBorder = true;
  EXPECT_EQ(drawn(*wall), (Operations{"setFillColor 0.5 0.5 0.5 1", "setStrokeColor 0.5 0.5 0.5 1",
                                      "frameRect {{0, 19}, {40, 1}} 1"}));
  wall->drawLeftBorder = true;
  // Index 2 skips the two colour operations. The left border is 19 high, so it stops below the top
  // strip instead of overlapping it.
  EXPECT_EQ(drawn(*wall).at(2), "frameRect {{0, 0}, {1, 19}} 1");
  // All four, in the order right, left, top, bottom; "top" is the maximum y even when flipped.
  wall->inheritsFlipped = true;
  // The chained assignment turns on both remaining borders.
  wall->drawRightBorder = wall->drawBottomBorder = true;
  const Operations all = drawn(*wall);
  // With all four borders, the horizontal strips keep the full width of 40. The vertical ones
  // start at y 1 and are 20 minus 2, that is 18, high, so no point is framed twice.
  EXPECT_EQ(Operations(all.begin() + 2, all.end()),
            (Operations{"frameRect {{39, 1}, {1, 18}} 1", "frameRect {{0, 1}, {1, 18}} 1",
                        "frameRect {{0, 19}, {40, 1}} 1", "frameRect {{0, 0}, {40, 1}} 1"}));
}

TEST(Wall, TakingTheLayerBorderColourAwayKeepsLayerRadiusAndClipping) {
  auto wall = wallOf(40, 20);
  // A radius on its own does not turn a layer on.
  wall->setLayerCornerRadius(5);
  EXPECT_FALSE(wall->wantsLayer());
  // Setting a border colour turns the layer on with a one-point width. It also applies the radius
  // stored earlier and clipping to bounds.
  wall->setLayerBorderColor(Color{0.5, 0.5, 0.5, 1});
  ASSERT_TRUE(wall->wantsLayer());
  EXPECT_EQ(wall->layer()->borderColor, (Color{0.5, 0.5, 0.5, 1}));
  EXPECT_EQ(wall->layer()->borderWidth, 1);
  EXPECT_EQ(wall->layer()->cornerRadius, 5);
  EXPECT_TRUE(wall->layer()->masksToBounds);
  // Clearing the colour zeroes the width, but the layer, its radius and its clipping stay.
  wall->setLayerBorderColor(std::nullopt);
  ASSERT_TRUE(wall->wantsLayer());
  EXPECT_FALSE(wall->layer()->borderColor.has_value());
  EXPECT_EQ(wall->layer()->borderWidth, 0);
  EXPECT_EQ(wall->layer()->cornerRadius, 5);
  EXPECT_TRUE(wall->layer()->masksToBounds);
}

// The factory refers to its wall without owning it, so a wall that is let go goes, and its bag runs.
TEST(Wall, GoesAwayWhenLetGoAndRunsItsBag) {
  std::vector<std::string> ran;
  auto wall = wallOf(10, 10);
  // The weak pointer watches the wall without keeping it alive.
  std::weak_ptr<Wall> watched = wall;
  // The factory is kept past the wall's end, and holding it must not keep the wall alive.
  const auto factory = wall->factory();
  // The bag's blocks run in the order they were added, A before B.
  wall->endOfLifeBag().add([&] { ran.push_back("A"); });
  wall->endOfLifeBag().add([&] { ran.push_back("B"); });
  // The disposal message is a trace, so traces must be on to see it on stdout.
  const DebugTracesOn traces;
  ::testing::internal::CaptureStdout();
  // Dropping the only strong reference destroys the wall, and destroying it runs its bag.
  wall.reset();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\"disposing of end of life bag\"\n");
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
  // Once the wall is gone, the factory answers null for both the container and the creation
  // target.
  EXPECT_EQ(factory->containerView(), nullptr);
  EXPECT_EQ(factory->elementCreationTarget(), nullptr);
}

TEST(TabWall, PagesAreNumberedInOrderAndSwitchedByWall) {
  auto root = testing_views::makeContainer(100, 60);
  auto tabs = std::make_shared<TabWall>();
  root->addSubview(tabs);
  // The tabs fill root, so each page ends up 100 by 60 after layout.
  root->addConstraints(LayoutConstraintMaker(*tabs).fillContainer().constraints());
  // A new TabWall shows neither tabs nor a border and draws no background.
  EXPECT_EQ(tabs->tabViewType(), platform::TabViewType::noTabsNoBorder);
  EXPECT_FALSE(tabs->drawsBackground());
  // Each createNewWall adds one tab item and its page wall.
  const auto first = tabs->createNewWall();
  const auto second = tabs->createNewWall();
  const auto third = tabs->createNewWall();
  ASSERT_EQ(tabs->numberOfTabViewItems(), 3u);
  // Item identifiers are the indices 0, 1 and 2, in creation order.
  for (std::int64_t index = 0; index < 3; ++index) {
    EXPECT_EQ(tabs->tabViewItems()[static_cast<std::size_t>(index)]->identifier(),
              platform::TabViewItem::Identifier(index));
  }
  // The first page is the one shown, so layout sizes it to fill the tabs.
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(first->frame(), Rect(0, 0, 100, 60));

  // needsDisplay is cleared so that a real switch can be seen setting it again.
  tabs->setNeedsDisplay(false);
  // Switching to the page already shown leaves needsDisplay false.
  tabs->switchToWall(*first);  // already shown
  EXPECT_FALSE(tabs->needsDisplay());
  tabs->switchToWall(*third);
  EXPECT_TRUE(tabs->needsDisplay());
  EXPECT_EQ(tabs->selectedTabViewItem(), tabs->tabViewItems()[2].get());
  root->layoutSubtreeIfNeeded();
  EXPECT_EQ(third->frame(), Rect(0, 0, 100, 60));
  // A wall that is not one of the pages does not change the selection.
  Wall stranger;
  tabs->switchToWall(stranger);
  EXPECT_EQ(tabs->selectedTabViewItem(), tabs->tabViewItems()[2].get());
  (void)second;
}

TEST(Walls, GridAndIntrinsicSizeWalls) {
  GridWall grid;
  // GridWall defaults to a spacing of 8 both ways, leading x placement and centred y placement.
  EXPECT_EQ(grid.rowSpacing(), 8);
  EXPECT_EQ(grid.columnSpacing(), 8);
  EXPECT_EQ(grid.xPlacement(), platform::GridCellPlacement::leading);
  EXPECT_EQ(grid.yPlacement(), platform::GridCellPlacement::center);
  EXPECT_FALSE(grid.translatesAutoresizingMaskIntoConstraints());

  // The intrinsic size is the size of the initial frame; the origin at 5, 5 plays no part.
  auto sized = std::make_shared<WallWithInstrinsicSize>(Rect(5, 5, 30, 12));
  EXPECT_EQ(sized->intrinsicContentSize(), (platform::Size{30, 12}));
  ViewWithInstrinsicSize plain(Rect(0, 0, 7, 9));
  EXPECT_EQ(plain.intrinsicContentSize(), (platform::Size{7, 9}));
  EXPECT_FALSE(plain.translatesAutoresizingMaskIntoConstraints());
}

TEST(Walls, EffectViewWallsFillThemselvesWithTheirEffectViewAndAddBricksToIt) {
  auto root = testing_views::makeContainer(200, 100);
  auto wall = std::make_shared<WallWithSpecialEffectsView>();
  root->addSubview(wall);
  root->addConstraints(LayoutConstraintMaker(*wall).fillContainer().constraints());
  // The configured wall defaults to the dark material with the matching vibrant appearance name.
  EXPECT_EQ(wall->effectView->material, platform::VisualEffectMaterial::dark);
  EXPECT_EQ(wall->effectView->appearanceName, "NSAppearanceNameVibrantDark");
  auto brick = std::make_shared<platform::View>();
  // internalAddBrick places the brick in the effect view, not in the wall itself.
  wall->factory()->internalAddBrick(brick);
  EXPECT_EQ(brick->superview(), wall->effectView.get());
  root->layoutSubtreeIfNeeded();
  // The effect view fills the wall, which fills root, so it takes root's full 200 by 100.
  EXPECT_EQ(wall->effectView->frame(), Rect(0, 0, 200, 100));

  // Without configuration the material stays appearance-based. The factory still creates elements
  // inside the effect view.
  WallWithUnconfiguredSpecialEffectsView plain;
  EXPECT_EQ(plain.effectView->material, platform::VisualEffectMaterial::appearanceBased);
  EXPECT_EQ(plain.factory()->elementCreationTarget(), plain.effectView.get());
}
