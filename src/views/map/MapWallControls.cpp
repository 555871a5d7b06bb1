/*
 * Builds the map's mode toolbar, zoom toolbar and search field. A listener on the overlay mode
 * variable keeps the mode buttons' on/off states in step with the mode. The helpers make textured
 * buttons whose actions call a stored function, and stack them on a layered, rounded background.
 * placeOver moves the three views into the map's superview, replaces the previous constraints with
 * new ones, and tells the map how much of its top-left and bottom-right corners they cover. The
 * button order built in makeModeButtons must match the mode order table in the constructor's
 * listener.
 */
#include "views/map/MapWallControls.h"

#include <algorithm>
#include <functional>
#include <string>

#include "toolkit/bricks/MapPinIcons.h"
#include "views/map/MapWallActions.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/SymbolImages.h"

namespace pellora {
namespace {
using platform::Button;
using platform::ControlStateValue;
using platform::StackView;

std::shared_ptr<Button> toolButton(platform::ImagePtr image, const char* toolTip, std::function<void()> action) {
  auto button = std::make_shared<Button>();
  button->setBezelStyle(platform::BezelStyle::texturedRounded);
  button->setImage(std::move(image));
  button->setToolTip(toolTip);
  // The wrapper ignores the control that sent the action and just calls the stored function.
  button->setAction([action = std::move(action)](platform::Control&) { action(); });
  return button;
}

std::shared_ptr<Button> titledButton(const char* title, const char* toolTip, std::function<void()> action) {
  auto button = toolButton(nullptr, toolTip, std::move(action));
  // The momentary type keeps the zoom buttons from staying pressed after a click.
  button->setButtonType(platform::ButtonType::momentaryPushIn);
  button->setTitle(title);
  return button;
}

// A horizontal bar on a rounded, slightly see-through window-coloured ground.
std::shared_ptr<StackView> toolbar(double spacing, const std::vector<std::shared_ptr<Button>>& buttons) {
  auto bar = std::make_shared<StackView>();
  bar->setOrientation(platform::Orientation::horizontal);
  bar->setSpacing(spacing);
  // The insets are 4 points at the top and bottom and 6 at the sides.
  bar->setEdgeInsets({4, 6, 4, 6});
  // A layer is requested before it is used, so the background colour and the corner radius have a
  // layer to go on.
  bar->setWantsLayer(true);
  bar->layer()->backgroundColor = platform::Color::windowBackgroundColor().withAlphaComponent(0.8);
  bar->layer()->cornerRadius = 6;
  bar->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (const auto& button : buttons) {
    // Whole however narrow the map: the search field beside the zoom buttons gives way first.
    button->setContentCompressionResistancePriority(platform::layoutPriority::required - 1,
                                                    platform::Orientation::horizontal);
    bar->addArrangedSubview(button);
  }
  return bar;
}

// A button that keeps its state, so the chosen mode's button shows pressed in.
std::shared_ptr<Button> modeButton(platform::ButtonType type, platform::ImagePtr image, const char* toolTip,
                                   std::function<void()> action) {
  auto button = toolButton(std::move(image), toolTip, std::move(action));
  // The button type is set after toolButton returns, so it decides whether the button keeps its
  // pressed state.
  button->setButtonType(type);
  return button;
}

std::vector<std::shared_ptr<Button>> makeModeButtons(MapWallActions& actions) {
  using platform::ButtonType;
  // The buttons are in the order pointer, rubber band, drop pin, select pin, delete pin. The
  // listener in the constructor maps button i to mode i by this same order.
  return {
      modeButton(ButtonType::pushOnPushOff, platform::systemSymbolImage("cursorarrow", "Pointer"),
                 "Move map with cursor", [&actions] { actions.switchToPointerMode(); }),
      modeButton(ButtonType::onOff, platform::systemSymbolImage("selection.pin.in.out", "Rubber Band"),
                 "Select all files within a rectanglar selection", [&actions] { actions.switchToRubberBandMode(); }),
      modeButton(ButtonType::pushOnPushOff, mapPinIcons::dropPin(), "Drop a new pin",
                 [&actions] { actions.switchToDropPinMode(); }),
      modeButton(ButtonType::pushOnPushOff, mapPinIcons::selectPin(), "Select an existing pin",
                 [&actions] { actions.switchToSelectPinMode(); }),
      modeButton(ButtonType::pushOnPushOff, mapPinIcons::deletePin(), "Delete selected pin",
                 [&actions] { actions.switchToDeletePinMode(); }),
  };
}

std::shared_ptr<MapSearchField> makeSearchField() {
  auto field = std::make_shared<MapSearchField>();
  field->setPlaceholderString("Search places or enter coordinates");
  field->setControlSize(platform::ControlSize::small);
  field->setFont(platform::Font::systemFont(platform::Font::smallSystemFontSize()));
  field->setTranslatesAutoresizingMaskIntoConstraints(false);
  return field;
}

// The mode toolbar's distance from the map's top and left edges, and the zoom toolbar's and the
// search field's from its bottom and right edges.
constexpr double toolbarInset = 10;
// footInset is the distance of the zoom toolbar and the search field from the map's bottom edge,
// searchFieldGap the space between the field and the zoom toolbar, and searchFieldWidthWanted the
// field's preferred width in points.
constexpr double footInset = 10;
constexpr double searchFieldGap = 8;
constexpr double searchFieldWidthWanted = 220;
}  // namespace

// Members are initialised in declaration order, so mapModeToolbarView already holds its buttons
// when the modeButtons lambda reads its arranged subviews. The static cast holds because that
// toolbar contains only buttons.
MapWallControls::MapWallControls(std::shared_ptr<ModeVariable> overlayMode, MapWallActions& actions)
    : mapModeToolbarView(toolbar(8, makeModeButtons(actions))),
      mapZoomToolbarView(toolbar(6, {titledButton("\u2212", "Zoom out", [&actions] { actions.zoomOut(); }),
                                     titledButton("+", "Zoom in", [&actions] { actions.zoomIn(); })})),
      mapSearchField(makeSearchField()),
      modeButtons([this] {
        std::vector<std::shared_ptr<Button>> buttons;
        for (const auto& view : mapModeToolbarView->arrangedSubviews()) {
          buttons.push_back(std::static_pointer_cast<Button>(view));
        }
        return buttons;
      }()) {
  // The buttons live as long as the toolbar; the listener holds them, not the controls.
  overlayMode->addHotListener([buttons = modeButtons](const MapOverlayMode& mode) {
    // Button i is switched on only when order[i] equals the new mode. With addPin, buttons[2]
    // turns on and the other four turn off.
    static constexpr MapOverlayMode order[] = {MapOverlayMode::fileSelector, MapOverlayMode::areaFileSelector,
                                               MapOverlayMode::addPin, MapOverlayMode::selectPin,
                                               MapOverlayMode::deletePin};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      buttons[i]->setState(order[i] == mode ? ControlStateValue::on : ControlStateValue::off);
    }
  });
}

// 220 points, or more where the placeholder needs more: the field is not squeezed below the
// width it measures for it, unless the map is too narrow to hold it.
platform::LayoutConstraintPtr MapWallControls::searchFieldWidth() const {
  // A new constraint is made on every call, so each placement gets its own width constraint to
  // activate and later deactivate.
  auto width = mapSearchField->widthAnchor().constraintEqualToConstant(searchFieldWidthWanted);
  width->setPriority(platform::layoutPriority::defaultHigh - 1);
  return width;
}

void MapWallControls::placeOver(platform::MapView& mapView) {
  // The previous constraints are dropped first, so repeated placements do not pile up conflicting
  // ones. They are dropped even when the map has no superview.
  platform::LayoutConstraint::deactivate(placement);
  platform::View* wall = mapView.superview();
  if (wall == nullptr) return;
  for (const std::shared_ptr<platform::View>& view :
       {std::static_pointer_cast<platform::View>(mapModeToolbarView),
        std::static_pointer_cast<platform::View>(mapZoomToolbarView),
        std::static_pointer_cast<platform::View>(mapSearchField)}) {
    // A view already in this superview is not added again.
    if (view->superview() != wall) wall->addSubview(view);
  }
  placement = {
      mapModeToolbarView->topAnchor().constraintEqualTo(mapView.topAnchor(), toolbarInset),
      mapModeToolbarView->leadingAnchor().constraintEqualTo(mapView.leadingAnchor(), toolbarInset),
      mapZoomToolbarView->bottomAnchor().constraintEqualTo(mapView.bottomAnchor(), -footInset),
      mapZoomToolbarView->trailingAnchor().constraintEqualTo(mapView.trailingAnchor(), -footInset),
      mapSearchField->bottomAnchor().constraintEqualTo(mapView.bottomAnchor(), -footInset),
      mapSearchField->trailingAnchor().constraintEqualTo(mapZoomToolbarView->leadingAnchor(), -searchFieldGap),
      // A narrow map narrows the field rather than cutting it at its left edge.
      mapSearchField->leadingAnchor().constraintGreaterThanOrEqualTo(mapView.leadingAnchor(), footInset),
      searchFieldWidth(),
  };
  platform::LayoutConstraint::activate(placement);
  const platform::Size modes = mapModeToolbarView->fittingSize();
  const platform::Size zoom = mapZoomToolbarView->fittingSize();
  const platform::Size field = mapSearchField->fittingSize();
  // The covered corners are the inset plus each bar's fitting size. At the bottom right, a zoom
  // toolbar 60 points wide and a field that fits in 180 give 10 + 60 + 8 + 220 = 298 points of
  // width, and the height is the inset plus the taller of the two.
  mapView.setCovers({{toolbarInset + modes.width, toolbarInset + modes.height},
                     {footInset + zoom.width + searchFieldGap + std::max(field.width, searchFieldWidthWanted),
                      footInset + std::max(zoom.height, field.height)}});
}

}  // namespace pellora
