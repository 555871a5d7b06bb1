/*
 * Checks the factory each wall owns. A factory inherits insets and brick size from the walls
 * around it, up to a top-level factory. The newest wall's factory, or the last one used, is
 * current, and `place` turns a pair of attributes into a constant from that factory's insets.
 * internalAddBrick adds views in order, installs their constraints, names them after their titles
 * and sizes them. The helper `placed` measures what `place` gives on a fresh container, and
 * SizedBrick records the brick size it is told.
 */
#include "toolkit/bricks/BricksFactory.h"

#include <gtest/gtest.h>

#include "LayoutTestViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/BrickType.h"
#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"
#include "toolkit/bricks/Wall.h"

using namespace pellora;
using platform::LayoutAttribute;

namespace {
// A view that also takes brick sizes; it keeps the name of the last size method called, and
// "standard" if none was.
class SizedBrick : public platform::View, public BrickType {
 public:
  std::string size = "standard";
  void small() override { size = "small"; }
  void mini() override { size = "mini"; }
};

// The constant `place` gives for a1 against a2, with the current factory.
double placed(LayoutAttribute a1, LayoutAttribute a2) {
  // Makes one relation on a new subject inside a new container through whatever factory is
  // current, then reads the constant of the first constraint the maker holds.
  auto container = testing_views::makeContainer();
  auto subject = std::make_shared<platform::View>();
  container->addSubview(subject);
  LayoutConstraintMaker maker(*subject);
  LayoutConstraintMakerWithRelation(maker, *container).place(a1, a2);
  return maker.constraints().front()->constant();
}
}  // namespace

// With no inset set on either wall, both inherit 8 from the top level.
TEST(BricksFactory, InsetsAreInheritedFromEnclosingWallsUpToTheTopLevel) {
  platform::Window window(platform::Size{300, 200});
  auto outer = std::make_shared<Wall>();
  window.contentView()->addSubview(outer);
  auto inner = std::make_shared<Wall>();
  outer->addSubview(inner);
  EXPECT_EQ(inner->factory()->inheritedHorizontalInset(), 8);
  EXPECT_EQ(inner->factory()->inheritedVerticalInset(), 8);

  // Only the horizontal inset changes, so the outer and inner walls both report 12 while the
  // vertical inset still comes from above as 8.
  outer->factory()->horizontalInset = 12;
  EXPECT_EQ(outer->factory()->inheritedHorizontalInset(), 12);
  EXPECT_EQ(inner->factory()->inheritedHorizontalInset(), 12);
  EXPECT_EQ(inner->factory()->inheritedVerticalInset(), 8);
  // A plain view between the walls is looked through.
  auto plain = std::make_shared<platform::View>();
  inner->addSubview(plain);
  auto innermost = std::make_shared<Wall>();
  plain->addSubview(innermost);
  // factoryFor a plain view gives the factory of the nearest enclosing wall. The window's content
  // view has no wall above it and gets the top-level factory.
  EXPECT_EQ(BricksFactory::factoryFor(plain.get()), inner->factory());
  EXPECT_EQ(innermost->factory()->inheritedHorizontalInset(), 12);
  EXPECT_EQ(BricksFactory::factoryFor(window.contentView()), BricksFactory::topLevel());
  // No wall sets a brick size, so standard comes through from the top.
  EXPECT_EQ(innermost->factory()->inheritedBrickSize(), BrickSize::standard);
}

// Making a wall makes its factory current, so `placed` sees this wall's insets of 5 and 3.
TEST(BricksFactory, TheNewestWallsFactoryIsCurrentAndPlaceTakesItsInsets) {
  auto wall = std::make_shared<Wall>();
  EXPECT_EQ(BricksFactory::current(), wall->factory());
  wall->factory()->horizontalInset = 5;
  wall->factory()->verticalInset = 3;
  // Leading edges (left, leading, top) get the plain inset and trailing edges (right, trailing,
  // bottom) the negated one. Horizontal edges use the horizontal inset of 5, and top and bottom
  // the vertical inset of 3. Centres and sizes get 0. For example, right against right gives -5,
  // and top against bottom gives 3.
  const struct {
    LayoutAttribute a1, a2;
    double constant;
  } cases[] = {
      {LayoutAttribute::left, LayoutAttribute::left, 5},      {LayoutAttribute::leading, LayoutAttribute::leading, 5},
      {LayoutAttribute::right, LayoutAttribute::right, -5},   {LayoutAttribute::trailing, LayoutAttribute::left, -5},
      {LayoutAttribute::top, LayoutAttribute::bottom, 3},     {LayoutAttribute::bottom, LayoutAttribute::bottom, -3},
      {LayoutAttribute::centerX, LayoutAttribute::centerX, 0}, {LayoutAttribute::width, LayoutAttribute::width, 0},
  };
  for (const auto& probe : cases) {
    EXPECT_EQ(placed(probe.a1, probe.a2), probe.constant) << platform::attributeName(probe.a1);
  }
  // The newer wall's factory, with no insets of its own, becomes current, so right against right
  // gives -8 from the inherited default.
  auto newer = std::make_shared<Wall>();
  EXPECT_EQ(placed(LayoutAttribute::right, LayoutAttribute::right), -8);
  // Adding a brick through the older factory makes it current again.
  wall->factory()->internalAddBrick(std::make_shared<platform::View>());
  EXPECT_EQ(placed(LayoutAttribute::right, LayoutAttribute::right), -5);
}

// The brick added last is currentView and the one before it previous. A brick added with a
// constraint block stops translating its autoresizing mask and is placed in the wall.
TEST(BricksFactory, AddsBricksInOrderWithTheirConstraintsInstalled) {
  auto wall = std::make_shared<Wall>(platform::Rect(0, 0, 100, 50));
  auto first = std::make_shared<platform::View>();
  auto second = std::make_shared<platform::View>();
  wall->factory()->internalAddBrick(first);
  wall->factory()->internalAddBrick(second, [&](LayoutConstraintMaker& make) {
    make.width(30).height(10);
    LayoutConstraintMakerWithRelation(make, *wall).place(LayoutAttribute::left, LayoutAttribute::left);
  });
  EXPECT_EQ(wall->factory()->previous(), first.get());
  EXPECT_EQ(wall->factory()->currentView(), second.get());
  EXPECT_FALSE(second->translatesAutoresizingMaskIntoConstraints());
  EXPECT_EQ(second->superview(), wall.get());
  EXPECT_EQ(wall->constraints().size(), 1u);  // the pin; the sizes live on the brick
  EXPECT_EQ(second->constraints().size(), 2u);
}

// Buttons, non-editable text fields and pull-down buttons take their title as both accessibility
// identifier and label. A brick that already has an identifier keeps it and gets no label. An
// editable field and a plain pop-up get neither.
TEST(BricksFactory, NamesBricksAfterTheirTitles) {
  auto wall = std::make_shared<Wall>();
  auto add = [&](const std::shared_ptr<platform::View>& brick) {
    wall->factory()->internalAddBrick(brick);
    return brick->accessibilityIdentifier() + "|" + brick->accessibilityLabel();
  };
  auto button = std::make_shared<platform::Button>();
  button->setTitle("Apply");
  EXPECT_EQ(add(button), "Apply|Apply");
  auto named = std::make_shared<platform::Button>();
  named->setTitle("Apply");
  named->setAccessibilityIdentifier("applyButton");
  EXPECT_EQ(add(named), "applyButton|");
  auto field = std::make_shared<platform::TextField>();
  field->setStringValue("typed");
  EXPECT_EQ(add(field), "|");
  auto label = std::make_shared<platform::TextField>();
  label->setStringValue("City:");
  label->setEditable(false);
  EXPECT_EQ(add(label), "City:|City:");
  // The pull-down's first item serves as its title. The pop-up below is made without the second
  // argument and stays unnamed.
  auto pullDown = std::make_shared<platform::PopUpButton>(platform::Rect(), true);
  pullDown->addItem("Actions");
  pullDown->addItem("Copy");
  EXPECT_EQ(add(pullDown), "Actions|Actions");
  auto popUp = std::make_shared<platform::PopUpButton>();
  popUp->addItem("CSV");
  EXPECT_EQ(add(popUp), "|");
}

// A brick takes the size of the nearest wall that sets one: regular by default, small once the
// outer wall sets it, then mini once the inner wall sets its own.
TEST(BricksFactory, GivesBricksTheInheritedSize) {
  auto outer = std::make_shared<Wall>();
  auto inner = std::make_shared<Wall>();
  outer->addSubview(inner);
  auto standard = std::make_shared<platform::Button>();
  inner->factory()->internalAddBrick(standard);
  EXPECT_EQ(standard->controlSize(), platform::ControlSize::regular);

  outer->factory()->brickSize = BrickSize::small;
  auto control = std::make_shared<platform::Button>();
  inner->factory()->internalAddBrick(control);
  EXPECT_EQ(control->controlSize(), platform::ControlSize::small);
  inner->factory()->brickSize = BrickSize::mini;
  // For a BrickType view the factory calls its mini method, which SizedBrick records.
  auto sized = std::make_shared<SizedBrick>();
  inner->factory()->internalAddBrick(sized);
  EXPECT_EQ(sized->size, "mini");
}
