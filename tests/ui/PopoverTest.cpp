// Where popovers go on the screen and what closes them, without a backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Popover.h"
#include "platform/ui/View.h"

using namespace pellora::platform;

// Every case places a 300 x 220 popover 2 points from its anchor, and in these y-down screen
// coordinates maxY means above. Above the field, y = 300 - 2 - 220 = 78, and x centres on 500, so
// 500 - 150 = 350. With no room on the preferred side it flips, so an anchor at y 50 goes below at
// 80 + 2 = 82. It slides to stay on screen: an anchor from x 10 to 110 centres at -90 and is held
// at 0. With room on neither side it keeps the preferred edge and is held at the screen's top.
TEST(PopoverPlacement, SitsAtThePreferredEdgeFlippedOrSlidWhereTheScreenEnds) {
  struct Case {
    const char* name;
    Rect anchor;
    RectEdge preferred;
    Rect screen;
    Rect frame;
    RectEdge edge;
  };
  const Rect screen(0, 0, 1000, 800);  // y down, as the desktop has it
  const Rect field(400, 300, 200, 30);
  const Case cases[] = {
      {"above", field, RectEdge::maxY, screen, Rect(350, 78, 300, 220), RectEdge::maxY},
      {"below", field, RectEdge::minY, screen, Rect(350, 332, 300, 220), RectEdge::minY},
      {"left", field, RectEdge::minX, screen, Rect(98, 205, 300, 220), RectEdge::minX},
      {"right", field, RectEdge::maxX, screen, Rect(602, 205, 300, 220), RectEdge::maxX},
      {"no room above", Rect(400, 50, 200, 30), RectEdge::maxY, screen, Rect(350, 82, 300, 220), RectEdge::minY},
      {"no room below", Rect(400, 760, 200, 30), RectEdge::minY, screen, Rect(350, 538, 300, 220), RectEdge::maxY},
      {"no room right", Rect(950, 300, 40, 30), RectEdge::maxX, screen, Rect(648, 205, 300, 220), RectEdge::minX},
      {"left screen edge", Rect(10, 300, 100, 30), RectEdge::maxY, screen, Rect(0, 78, 300, 220), RectEdge::maxY},
      {"right screen edge", Rect(900, 300, 100, 30), RectEdge::minY, screen, Rect(700, 332, 300, 220), RectEdge::minY},
      {"room nowhere", Rect(400, 90, 200, 20), RectEdge::maxY, Rect(0, 0, 1000, 200), Rect(350, 0, 300, 220), RectEdge::maxY},
      {"screen not at zero", Rect(1400, 20, 200, 30), RectEdge::maxY, Rect(1000, 0, 1000, 800), Rect(1350, 52, 300, 220), RectEdge::minY},
  };
  for (const Case& c : cases) {
    const PopoverPlacement placed = PopoverPlacement::place(c.anchor, Size{300, 220}, c.preferred, c.screen);
    EXPECT_EQ(placed.frame, c.frame) << c.name;
    EXPECT_EQ(placed.edge, c.edge) << c.name;
  }
}

namespace {
// Records, at the moment of the callback, whether the popover still reported itself shown. The
// test expects only "closed", so isShown is already false when the delegate hears.
class Owner : public PopoverDelegate {
 public:
  std::vector<std::string> heard;
  void popoverDidClose(Popover& popover) override { heard.push_back(popover.isShown() ? "closed, still shown" : "closed"); }
};

Event escape() {
  Event event;
  event.type = EventType::keyDown;
  event.keyCode = keyCode::escape;
  return event;
}
}  // namespace

// The popover is shown again before each trigger, since one that closed stays closed. Re-showing
// one that is still open must add no delegate call, as the count check afterwards shows.
TEST(Popover, ClicksOutsideAndEscapeCloseItAsItsBehaviourSaysAndTheOwnerHearsAfterwards) {
  struct Case {
    PopoverBehavior behavior;
    bool closedByClickElsewhere;
    bool closedByClickOnItsView;
    bool closedByEscape;
  };
  const Case cases[] = {
      {PopoverBehavior::transient, true, true, true},
      {PopoverBehavior::semitransient, true, false, true},
      {PopoverBehavior::applicationDefined, false, false, false},
  };
  auto field = std::make_shared<View>(Rect(0, 0, 200, 24));
  for (const Case& c : cases) {
    Popover popover;
    Owner owner;
    popover.setDelegate(&owner);
    popover.setBehavior(c.behavior);
    popover.setContentView(std::make_shared<View>());
    popover.setContentSize(Size{300, 88});

    popover.show(field->bounds(), *field, RectEdge::maxY);
    ASSERT_TRUE(popover.isShown());
    EXPECT_EQ(popover.positioningView(), field.get());
    EXPECT_EQ(popover.hostWindow().contentSize(), (Size{300, 88}));
    // The true argument stands for a press on the positioning view itself. Transient closes on it,
    // semitransient stays, and application-defined stays for every press.
    EXPECT_EQ(popover.mouseDownOutside(true), c.closedByClickOnItsView);
    popover.show(field->bounds(), *field, RectEdge::maxY);
    EXPECT_EQ(popover.mouseDownOutside(false), c.closedByClickElsewhere);
    popover.show(field->bounds(), *field, RectEdge::maxY);
    Event typed;
    typed.type = EventType::keyDown;
    typed.characters = "a";
    // A key other than escape is not consumed and closes nothing.
    EXPECT_FALSE(popover.keyDown(typed));
    EXPECT_EQ(popover.keyDown(escape()), c.closedByEscape);
    EXPECT_EQ(popover.isShown(), !c.closedByEscape);

    const auto closes = std::count(owner.heard.begin(), owner.heard.end(), "closed");
    // The bools add as 0 or 1, so transient expects 3 closes, semitransient 2 and
    // application-defined 0.
    EXPECT_EQ(closes, c.closedByClickOnItsView + c.closedByClickElsewhere + c.closedByEscape);
    EXPECT_EQ(owner.heard.size(), static_cast<std::size_t>(closes));
    popover.close();
    popover.close();  // once closed, closing again tells nobody
    EXPECT_FALSE(popover.isShown());
    // It answers false because there is nothing left to close.
    EXPECT_EQ(popover.mouseDownOutside(false), false);
  }
}

// With no content size set, contentSize is taken from the 616 x 448 that the content view's own
// constraints ask for.
TEST(Popover, WithoutAContentSizeTakesItsContentsFittingSize) {
  Popover popover;
  auto content = std::make_shared<View>();
  content->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addConstraint(content->widthAnchor().constraintEqualToConstant(616));
  content->addConstraint(content->heightAnchor().constraintEqualToConstant(448));
  popover.setContentView(content);
  EXPECT_EQ(popover.contentSize(), (Size{616, 448}));
}
