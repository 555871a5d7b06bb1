// The controls over the map: mode buttons that follow the overlay's mode, their tooltips, the zoom
// buttons' order, and where the controls sit relative to the map, also after the map moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "views/map/MapWallActions.h"
#include "views/map/MapWallControls.h"
#include "platform/map/MapView.h"
#include "platform/ui/LayoutConstraint.h"

namespace pellora {
namespace {
using platform::ControlStateValue;
using platform::Rect;

// Mode switches write the shared mode variable directly, so a click on a mode button changes the
// same variable the controls read; the zoom calls only record their names in `sent`, in call
// order.
class RecordingActions : public MapWallActions {
 public:
  // Holds the very ModeVariable the fixture passes to the controls, which is what lets a button
  // click show up in every button's state.
  explicit RecordingActions(std::shared_ptr<MapWallControls::ModeVariable> mode) : mode(std::move(mode)) {}
  void switchToPointerMode() override { mode->setValue(MapOverlayMode::fileSelector); }
  void switchToRubberBandMode() override { mode->setValue(MapOverlayMode::areaFileSelector); }
  void switchToDropPinMode() override { mode->setValue(MapOverlayMode::addPin); }
  void switchToSelectPinMode() override { mode->setValue(MapOverlayMode::selectPin); }
  void switchToDeletePinMode() override { mode->setValue(MapOverlayMode::deletePin); }
  void zoomOut() override { sent.push_back("zoomOut"); }
  void zoomIn() override { sent.push_back("zoomIn"); }
  std::shared_ptr<MapWallControls::ModeVariable> mode;
  std::vector<std::string> sent;
};

// Reads each mode button's state in button order: 0 pointer, 1 rubber band, 2 drop pin, 3 select
// pin, 4 delete pin, as the tooltip test lists them.
std::vector<ControlStateValue> states(const MapWallControls& controls) {
  std::vector<ControlStateValue> found;
  for (const auto& button : controls.modeButtons) found.push_back(button->state());
  return found;
}

// Short names so each expected state row fits on one line.
constexpr auto on = ControlStateValue::on;
constexpr auto off = ControlStateValue::off;

// Members initialise in declaration order: the mode exists before both users, and the actions
// exist before the controls that are given them.
struct MapWallControlsTest : ::testing::Test {
  std::shared_ptr<MapWallControls::ModeVariable> mode =
      std::make_shared<MapWallControls::ModeVariable>(MapOverlayMode::fileSelector);
  RecordingActions actions{mode};
  MapWallControls controls{mode, actions};
};

TEST_F(MapWallControlsTest, ModeButtonsFollowTheModeWhicheverWayItChanges) {
  // The starting mode fileSelector lights only the first button.
  EXPECT_EQ(states(controls), (std::vector{on, off, off, off, off}));
  // The click goes through RecordingActions::switchToDropPinMode, which sets addPin, and only
  // button 2 is then on.
  controls.modeButtons[2]->performClick();  // drop pin
  EXPECT_EQ(states(controls), (std::vector{off, off, on, off, off}));
  // Setting the variable without any click still moves the lit button, so the buttons follow the
  // variable, not their own clicks.
  mode->setValue(MapOverlayMode::areaFileSelector);  // by another road
  EXPECT_EQ(states(controls), (std::vector{off, on, off, off, off}));
  controls.modeButtons[4]->performClick();
  EXPECT_EQ(states(controls), (std::vector{off, off, off, off, on}));
}

TEST_F(MapWallControlsTest, ButtonsCarryTheirTooltipsAndTheZoomBarReadsMinusThenPlus) {
  std::vector<std::string> tips;
  for (const auto& button : controls.modeButtons) tips.push_back(button->toolTip());
  // Compared verbatim, spelling included.
  EXPECT_EQ(tips, (std::vector<std::string>{"Move map with cursor", "Select all files within a rectanglar selection",
                                            "Drop a new pin", "Select an existing pin", "Delete selected pin"}));
  // The rubber band's symbol comes from the icon theme, which a test without a display may lack.
  for (const std::size_t drawn : {0, 2, 3, 4}) EXPECT_NE(controls.modeButtons[drawn]->image(), nullptr) << drawn;
  EXPECT_EQ(controls.modeButtons[0]->image()->accessibilityDescription(), "Pointer");
  // The rubber band image may be absent, so its description is checked only when there is one.
  if (const auto rubberBand = controls.modeButtons[1]->image()) {
    EXPECT_EQ(rubberBand->accessibilityDescription(), "Rubber Band");
  }

  // The zoom bar is expected to hold exactly two buttons, minus first.
  const auto& zoom = controls.mapZoomToolbarView->arrangedSubviews();
  ASSERT_EQ(zoom.size(), 2u);
  // The cast relies on both arranged subviews being Buttons.
  const auto minus = std::static_pointer_cast<platform::Button>(zoom[0]);
  const auto plus = std::static_pointer_cast<platform::Button>(zoom[1]);
  // The minus title is the Unicode minus sign U+2212, not an ASCII hyphen.
  EXPECT_EQ(minus->title(), "\u2212");
  EXPECT_EQ(minus->toolTip(), "Zoom out");
  EXPECT_EQ(plus->title(), "+");
  EXPECT_EQ(plus->toolTip(), "Zoom in");
  // Clicking minus then plus must record zoomOut then zoomIn, which ties each title to its action.
  minus->performClick();
  plus->performClick();
  EXPECT_EQ(actions.sent, (std::vector<std::string>{"zoomOut", "zoomIn"}));
  EXPECT_EQ(controls.mapSearchField->placeholderString(), "Search places or enter coordinates");
}

TEST_F(MapWallControlsTest, ControlsKeepTheirOffsetsFromTheMapsCornersAfterAMove) {
  // The second wall differs in size, so offsets that only held for the first frame would fail on
  // the second pass.
  auto wall = std::make_shared<platform::View>(Rect(0, 0, 900, 600));
  auto otherWall = std::make_shared<platform::View>(Rect(0, 0, 700, 500));
  auto map = std::make_shared<platform::MapView>(Rect(0, 0, 900, 600));
  wall->addSubview(map);
  controls.placeOver(*map);
  // First pass: the map fills its original wall. Second: it moves to the other wall at (50, 40),
  // 600 by 400.
  for (const auto& [where, mapFrame] : {std::pair{wall, Rect(0, 0, 900, 600)}, std::pair{otherWall, Rect(50, 40, 600, 400)}}) {
    // On the first pass the map already sits in `wall`, so placeOver is not repeated; on the
    // second the map is detached, reframed, re-added, and placed over again.
    if (map->superview() != where.get()) {
      map->removeFromSuperview();
      map->setFrame(mapFrame);
      where->addSubview(map);
      controls.placeOver(*map);
    }
    where->layoutSubtreeIfNeeded();
    const Rect modes = controls.mapModeToolbarView->frame();
    const Rect zoom = controls.mapZoomToolbarView->frame();
    const Rect search = controls.mapSearchField->frame();
    // The controls end up in the map's superview, beside the map rather than inside it.
    EXPECT_EQ(controls.mapModeToolbarView->superview(), where.get());
    // With y pointing up, on the second pass the map's maxY is 440, so the mode bar's top must be
    // at 430 and its left edge at 60.
    EXPECT_DOUBLE_EQ(mapFrame.maxY() - modes.maxY(), 10);  // y up: the top is maxY
    EXPECT_DOUBLE_EQ(modes.minX() - mapFrame.minX(), 10);
    EXPECT_DOUBLE_EQ(zoom.minY() - mapFrame.minY(), 10);
    // On the second pass the map's right edge is 650, so the zoom bar must end at 640.
    EXPECT_DOUBLE_EQ(mapFrame.maxX() - zoom.maxX(), 10);
    EXPECT_DOUBLE_EQ(search.minY() - mapFrame.minY(), 10);
    // The search field sits 8 points left of the zoom bar, on the same 10-point bottom margin.
    EXPECT_DOUBLE_EQ(zoom.minX() - search.maxX(), 8);
    EXPECT_DOUBLE_EQ(search.width(), 220);
  }
}

// Each bar holds its buttons 6 points in from its sides and 4 from its top and bottom, in a row
// 8 (modes) or 6 (zoom) points apart.
TEST_F(MapWallControlsTest, ToolbarsPadTheirButtonsEvenly) {
  auto map = std::make_shared<platform::MapView>(Rect(0, 0, 900, 600));
  platform::View wall(Rect(0, 0, 900, 600));
  wall.addSubview(map);
  controls.placeOver(*map);
  // Buttons of a known size: without a display they have no natural one.
  std::vector<platform::LayoutConstraintPtr> sizes;
  // Pointers to the two toolbar members let one loop size the buttons of both bars.
  for (const auto* bar : {&controls.mapModeToolbarView, &controls.mapZoomToolbarView}) {
    for (const auto& button : (*bar)->arrangedSubviews()) {
      // With 30-wide buttons the mode bar comes to 6 + 5×30 + 4×8 + 6 = 194 wide and the zoom bar
      // to 6 + 2×30 + 6 + 6 = 78.
      sizes.push_back(button->widthAnchor().constraintEqualToConstant(30));
      sizes.push_back(button->heightAnchor().constraintEqualToConstant(22));
    }
  }
  // All size constraints are activated together, before the single layout pass.
  platform::LayoutConstraint::activate(sizes);
  wall.layoutSubtreeIfNeeded();
  // SCOPED_TRACE prints the spacing on a failure, which tells the two bars apart.
  for (const auto& [bar, spacing] : {std::pair{controls.mapModeToolbarView, 8.0}, std::pair{controls.mapZoomToolbarView, 6.0}}) {
    SCOPED_TRACE(spacing);
    const Rect bounds = bar->bounds();
    const auto& buttons = bar->arrangedSubviews();
    ASSERT_FALSE(buttons.empty());
    // Compared with 6 directly, which takes the bar's bounds to start at x 0.
    EXPECT_DOUBLE_EQ(buttons.front()->frame().minX(), 6);
    EXPECT_DOUBLE_EQ(bounds.maxX() - buttons.back()->frame().maxX(), 6);
    // Starting `lowest` at the top and `highest` at 0 lets the min and max over all buttons find
    // the row's vertical extent.
    double lowest = bounds.maxY(), highest = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Rect frame = buttons[i]->frame();
      EXPECT_GT(frame.width(), 0);
      lowest = std::min(lowest, frame.minY());
      highest = std::max(highest, frame.maxY());
      if (i > 0) {
        // Each gap between neighbouring buttons must equal the bar's own spacing.
        EXPECT_DOUBLE_EQ(frame.minX() - buttons[i - 1]->frame().maxX(), spacing) << i;
      }
    }
    EXPECT_DOUBLE_EQ(lowest, 4);
    EXPECT_DOUBLE_EQ(bounds.maxY() - highest, 4);
  }
}

}  // namespace
}  // namespace pellora
