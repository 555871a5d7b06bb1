/*
 * Builds the pinned-location panel in code and binds it to the data model. The build steps run top
 * to bottom, each adding its row's controls to the fragment and handing its constraints to layOut,
 * which only collects them. build then activates them all at once, so a step may anchor to any
 * view an earlier step returned or stored, but not to one made later. Texts follow the model's
 * in-memory strings through listeners that hold the fields weakly. Pin buttons change the current
 * pin through the model and then call the centring callback, and Apply buttons call static
 * ChangeManager functions. Afterwards control finds a view by identifier, and two methods show the
 * copy buttons and redraw the coordinate boxes.
 */
#include "views/map/PinnedLocationPanel.h"

#include <functional>
#include <vector>

#include "location/ChangeManager.h"
#include "location/DataModel.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Box.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SymbolImages.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/GroundTextColors.h"

namespace pellora {

using platform::Button;
using platform::Color;
using platform::ControlSize;
using platform::TextField;
using platform::View;

namespace {
using Text = DataModel::InMemory<std::string>;

// The panel's own ground; its texts take their colours from it.
Color ground() { return Color::named("plrLighterOrange").value_or(Color::controlBackgroundColor()); }

// Every button goes through here; the control passed to the action is dropped, so each action
// captures what it needs.
std::shared_ptr<Button> button(const char* identifier, ControlSize size, std::function<void()> action) {
  auto made = std::make_shared<Button>();
  made->setIdentifier(identifier);
  made->setControlSize(size);
  made->setTranslatesAutoresizingMaskIntoConstraints(false);
  made->setAction([action = std::move(action)](platform::Control&) { action(); });
  return made;
}

std::shared_ptr<Button> symbolButton(const char* identifier, const char* symbol, const char* description,
                                     const char* toolTip, std::function<void()> action) {
  // Mini and image-only; the tooltip is set only when one is given, and the previous and next
  // buttons pass none.
  auto made = button(identifier, ControlSize::mini, std::move(action));
  made->setImage(platform::systemSymbolImage(symbol, description));
  made->setImagePosition(platform::ImagePosition::imageOnly);
  if (toolTip != nullptr) made->setToolTip(toolTip);
  return made;
}

// Takes a plain function with no arguments, so each Apply button calls a static ChangeManager
// function that gets nothing from the panel.
std::shared_ptr<Button> applyButton(const char* identifier, void (*apply)()) {
  auto made = button(identifier, ControlSize::mini, apply);
  made->setTitle(platform::localized("Apply", "button label"));
  return made;
}

std::shared_ptr<TextField> label(const char* identifier, std::string text) {
  auto made = std::make_shared<TextField>();
  made->setStringValue(std::move(text));
  made->setEditable(false);
  made->setSelectable(false);
  made->setBordered(false);
  made->setBezeled(false);
  made->setDrawsBackground(false);
  // The label colour is picked to read on ground(), the panel's background.
  made->setTextColor(GroundTextColors::label(ground()));
  made->setIdentifier(identifier);
  made->setTranslatesAutoresizingMaskIntoConstraints(false);
  return made;
}

// Shows every change of the variable; holds the field (a text field or label) weakly.
template <typename Field>
void showText(const std::shared_ptr<Field>& field, const Text& variable) {
  // The listener holds only a weak pointer, so it does not keep the field alive and skips it once
  // it is gone.
  variable->addHotListener([weak = std::weak_ptr<Field>(field)](const std::string& value) {
    if (const auto shown = weak.lock()) shown->setStringValue(value);
  });
}

std::shared_ptr<TextField> smallLine(const char* identifier, const Text& variable) {
  // Starts empty and gets its text only through the listener.
  auto made = label(identifier, "");
  made->setControlSize(ControlSize::small);
  made->setFont(platform::Font::systemFont(platform::Font::smallSystemFontSize()));
  made->setTextColor(GroundTextColors::secondaryLabel(ground()));
  made->setUsesSingleLineMode(true);
  // At 1000 the DMS or DMM text keeps its full width against the panel's constraints, which build
  // sets to 750.
  made->setContentCompressionResistancePriority(1000, platform::Orientation::horizontal);
  showText(made, variable);
  return made;
}

// Read-only, teal-edged.
std::shared_ptr<TextField> pinnedDataField(const char* identifier, const Text& variable) {
  auto made = std::make_shared<TextField>();
  made->setIdentifier(identifier);
  made->setEditable(false);
  made->setControlSize(ControlSize::small);
  made->setFont(platform::Font::systemFont(platform::Font::smallSystemFontSize()));
  made->setWantsLayer(true);
  // The same teal border, width and corner radius as the coordinate boxes.
  made->layer()->borderColor = Color::named("plrTeal").value_or(Color::systemTealColor());
  made->layer()->borderWidth = 1;
  made->layer()->cornerRadius = 5;
  made->setTranslatesAutoresizingMaskIntoConstraints(false);
  showText(made, variable);
  return made;
}

void copyToPasteboard(const std::string& text) {
  auto& pasteboard = platform::Pasteboard::general();
  // Clearing first leaves only the copied text on the pasteboard.
  pasteboard.clearContents();
  pasteboard.setString(text, platform::Pasteboard::Type::string);
}

// Copies the variable's text; hidden until the pinned coordinate reads as one.
std::shared_ptr<Button> copyButton(const char* identifier, const Text& text) {
  // The variable is read when the button is clicked, so it copies whatever text is current then,
  // not the text at build time.
  auto made = button(identifier, ControlSize::small, [text] { copyToPasteboard(text->value()); });
  made->setImage(platform::systemSymbolImage("clipboard", "copy"));
  made->setImagePosition(platform::ImagePosition::imageOnly);
  made->setBordered(false);
  made->setContentTintColor(GroundTextColors::label(ground()));
  // Starts hidden; setCopyButtonsShown shows both buttons.
  made->setHidden(true);
  return made;
}
}  // namespace

PinnedLocationPanel::PinnedLocationPanel(std::shared_ptr<DataModel> model, std::function<void(bool)> centerMap,
                                         double labelColumnEdge, double fieldWidth)
    : dataModel(std::move(model)), centerMapOnCurrentPin(std::move(centerMap)) {
  // Everything is built in the constructor, so every control member is set once construction ends.
  build(labelColumnEdge, fieldWidth);
}

// The panel top to bottom; each step makes its row's controls, adds them and constrains them.
void PinnedLocationPanel::build(double labelColumnEdge, double fieldWidth) {
  // buildPanel must come first, as every later step adds to the fragment it makes; each later step
  // anchors to views returned or stored by the steps before it.
  buildPanel();
  View& pinLabel = buildPinRow();
  View& divider = buildDivider(pinLabel);
  View& gpsLabel = buildCoordinateBoxes(divider, labelColumnEdge, fieldWidth);
  View& dmmLine = buildCoordinateLines();
  buildApplyGPSButton();
  buildLocationRows(gpsLabel, dmmLine, fieldWidth);
  // Every constraint holds at priority 750; they take effect together, once every control is in place.
  for (const auto& constraint : constraints_) constraint->setPriority(750);
  platform::LayoutConstraint::activate(constraints_);
  // Emptied once active, so the list holds only constraints still waiting to be activated.
  constraints_.clear();
  // The fragment becomes the panel's view, which is the view that control searches.
  setView(fragment);
}

void PinnedLocationPanel::buildPanel() {
  fragment = std::make_shared<FragmentWall>();
  fragment->setIdentifier("pinnedGpsLocationFragment");
  fragment->setWantsLayer(true);
  fragment->layer()->backgroundColor = ground();
}

// Previous pin, the pin's name, centre, delete and next pin.
View& PinnedLocationPanel::buildPinRow() {
  // Stepping to the previous or next pin, or deleting one, moves the current pin in the model and
  // then recentres with false; only the centre button passes true.
  prevPinButton = symbolButton("previousPinButton", "chevron.backward", "previous pin", nullptr, [this] {
    dataModel->selectPreviousPin();
    centerMap(false);
  });
  auto pinLabel = label("pinLabel", "");
  pinLabel->setAlignment(platform::TextAlignment::center);
  // The lowest hugging lets the name stretch over whatever width the buttons on either side leave.
  pinLabel->setContentHuggingPriority(1, platform::Orientation::horizontal);
  showText(pinLabel, dataModel->currentPinName);
  centerPinButton = symbolButton("centerPinButton", "scope", "target current pin", "Center map on selected pin",
                                 [this] { centerMap(true); });
  deleteCurrentPinButton = symbolButton("deletePinButton", "trash", "delete current pin", "Delete selected pin",
                                        [this] {
                                          dataModel->deleteCurrentPin();
                                          centerMap(false);
                                        });
  nextPinButton = symbolButton("nextPinButton", "chevron.forward", "next pin", nullptr, [this] {
    dataModel->selectNextPin();
    centerMap(false);
  });
  addControls({prevPinButton, pinLabel, centerPinButton, deleteCurrentPinButton, nextPinButton});

  // The row is one chain from edge to edge: 8, previous, 8, name, 8, centre, 4, delete, 4, next,
  // 8.
  std::vector<platform::LayoutConstraintPtr> constraints{
      prevPinButton->leadingAnchor().constraintEqualTo(fragment->leadingAnchor(), 8),
      prevPinButton->topAnchor().constraintEqualTo(fragment->topAnchor(), 8),
      pinLabel->leadingAnchor().constraintEqualTo(prevPinButton->trailingAnchor(), 8),
      pinLabel->trailingAnchor().constraintEqualTo(centerPinButton->leadingAnchor(), -8),
      deleteCurrentPinButton->leadingAnchor().constraintEqualTo(centerPinButton->trailingAnchor(), 4),
      nextPinButton->leadingAnchor().constraintEqualTo(deleteCurrentPinButton->trailingAnchor(), 4),
      nextPinButton->trailingAnchor().constraintEqualTo(fragment->trailingAnchor(), -8),
  };
  // Every other item in the row is centred on the previous button, which is the only one tied to
  // the top.
  for (View* centred : std::initializer_list<View*>{pinLabel.get(), centerPinButton.get(), deleteCurrentPinButton.get(),
                                                    nextPinButton.get()}) {
    constraints.push_back(centred->centerYAnchor().constraintEqualTo(prevPinButton->centerYAnchor()));
  }
  layOut(constraints);
  // The divider is placed under the name label returned here.
  return *pinLabel;
}

View& PinnedLocationPanel::buildDivider(View& pinLabel) {
  auto divider = std::make_shared<platform::Box>();
  divider->setBoxType(platform::BoxType::separator);
  divider->setIdentifier("pinnedSectionDivider");
  divider->setTranslatesAutoresizingMaskIntoConstraints(false);
  addControls({divider});
  // 8 points below the pin's name and inset 8 from each side.
  layOut({
      divider->topAnchor().constraintEqualTo(pinLabel.bottomAnchor(), 8),
      divider->leadingAnchor().constraintEqualTo(fragment->leadingAnchor(), 8),
      divider->trailingAnchor().constraintEqualTo(fragment->trailingAnchor(), -8),
  });
  return *divider;
}

// "GPS Location:" with the latitude box beside it and the longitude box below; answers the label.
View& PinnedLocationPanel::buildCoordinateBoxes(View& divider, double labelColumnEdge, double fieldWidth) {
  DataModel& model = *dataModel;
  auto gpsLabel = label("pinnedGPSLocationLabel", platform::localized("GPS Location:", "label"));
  // Weak, so the boxes do not keep the model alive; once the model is gone it answers false. Both
  // boxes share it, so both show their squares as soon as either coordinate has text.
  const auto hasText = [weak = std::weak_ptr<DataModel>(dataModel)] {
    const auto alive = weak.lock();
    return alive && (!alive->pinnedLatitudeString->value().empty() || !alive->pinnedLongitudeString->value().empty());
  };
  // Captures by reference, which holds because it is called only while this function runs.
  const auto coordinateBox = [&](const char* identifier, const char* inner, const char* signId, const char* refId,
                                 const Text& sign, const Text& decimal, const Text& ref) {
    auto box = std::make_shared<PinnedCoordinateBox>(hasText);
    box->setIdentifier(identifier);
    box->decimalField->setIdentifier(inner);
    box->signLabel->setIdentifier(signId);
    box->hemisphereLabel->setIdentifier(refId);
    showText(box->signLabel, sign);
    showText(box->decimalField, decimal);
    showText(box->hemisphereLabel, ref);
    return box;
  };
  pinnedLatitudeWall = coordinateBox("pinnedLatitudeField", "pinnedLatitudeFieldInner", "pinnedLatitudeSign",
                                     "pinnedLatitudeRef", model.pinnedLatitudeSign, model.pinnedLatitudeString,
                                     model.pinnedLatitudeRef);
  pinnedLongitudeWall = coordinateBox("pinnedLongitudeField", "pinnedLongitudeFieldInner", "pinnedLongitudeSign",
                                      "pinnedLongitudeRef", model.pinnedLongitudeSign, model.pinnedLongitudeString,
                                      model.pinnedLongitudeRef);
  addControls({gpsLabel, pinnedLatitudeWall, pinnedLongitudeWall});
  // labelColumnEdge sets where the label ends, measured from the fragment's leading edge: with 100
  // the label ends at 100 and the latitude box starts at 108. Both boxes are fieldWidth wide, and
  // the longitude box sits 8 below the latitude box.
  layOut({
      gpsLabel->topAnchor().constraintEqualTo(divider.bottomAnchor(), 8),
      gpsLabel->trailingAnchor().constraintEqualTo(fragment->leadingAnchor(), labelColumnEdge),
      pinnedLatitudeWall->leadingAnchor().constraintEqualTo(gpsLabel->trailingAnchor(), 8),
      pinnedLatitudeWall->widthAnchor().constraintEqualToConstant(fieldWidth),
      pinnedLatitudeWall->centerYAnchor().constraintEqualTo(gpsLabel->centerYAnchor()),
      pinnedLongitudeWall->topAnchor().constraintEqualTo(pinnedLatitudeWall->bottomAnchor(), 8),
      pinnedLongitudeWall->leadingAnchor().constraintEqualTo(pinnedLatitudeWall->leadingAnchor()),
      pinnedLongitudeWall->widthAnchor().constraintEqualToConstant(fieldWidth),
  });
  return *gpsLabel;
}

// The DMS and DMM lines under the boxes, each with its copy button; answers the DMM line.
View& PinnedLocationPanel::buildCoordinateLines() {
  auto dmsLine = smallLine("pinnedCoordinateDMSLabel", dataModel->pinnedCoordinateDMS);
  auto dmmLine = smallLine("pinnedCoordinateDMMLabel", dataModel->pinnedCoordinateDMM);
  copyPinnedDMSButton = copyButton("copyPinnedDMSButton", dataModel->pinnedCoordinateDMS);
  copyPinnedDMMButton = copyButton("copyPinnedDMMButton", dataModel->pinnedCoordinateDMM);
  addControls({dmsLine, copyPinnedDMSButton, dmmLine, copyPinnedDMMButton});

  // Both lines start at the boxes' leading edge, 4 points apart.
  std::vector<platform::LayoutConstraintPtr> constraints{
      dmsLine->topAnchor().constraintEqualTo(pinnedLongitudeWall->bottomAnchor(), 4),
      dmsLine->leadingAnchor().constraintEqualTo(pinnedLatitudeWall->leadingAnchor()),
      dmmLine->topAnchor().constraintEqualTo(dmsLine->bottomAnchor(), 4),
      dmmLine->leadingAnchor().constraintEqualTo(pinnedLatitudeWall->leadingAnchor()),
  };
  // Each copy button sits at the latitude box's right edge, level with its line and at least 8
  // after the line's end.
  for (const auto& [line, copyButton] : {std::pair{dmsLine, copyPinnedDMSButton}, std::pair{dmmLine, copyPinnedDMMButton}}) {
    constraints.push_back(copyButton->trailingAnchor().constraintEqualTo(pinnedLatitudeWall->trailingAnchor()));
    constraints.push_back(copyButton->centerYAnchor().constraintEqualTo(line->centerYAnchor()));
    constraints.push_back(copyButton->leadingAnchor().constraintGreaterThanOrEqualTo(line->trailingAnchor(), 8));
  }
  layOut(constraints);
  return *dmmLine;
}

void PinnedLocationPanel::buildApplyGPSButton() {
  // To the right of the latitude box and level with it.
  auto applyGPS = applyButton("applyGPSButton", &ChangeManager::applyCurrentPinnedGPSToCurrentSelection);
  addControls({applyGPS});
  layOut({
      applyGPS->leadingAnchor().constraintEqualTo(pinnedLatitudeWall->trailingAnchor(), 8),
      applyGPS->centerYAnchor().constraintEqualTo(pinnedLatitudeWall->centerYAnchor()),
  });
}

// Sub-location, city, province and country: label, field and Apply button each. The labels start
// where "GPS Location:" starts; the fields start 8 points after the sub-location label, all four at
// the same edge. The country row ends the panel.
void PinnedLocationPanel::buildLocationRows(View& gpsLabel, View& dmmLine, double fieldWidth) {
  DataModel& model = *dataModel;
  struct Row {
    std::shared_ptr<TextField> label, field;
    std::shared_ptr<Button> apply;
  };
  const Row rows[] = {
      {label("sublocationLabel", platform::localized("Sub-Location:", "label")),
       pinnedDataField("sublocationField", model.pinnedSublocationName),
       applyButton("applySublocationButton", &ChangeManager::applyCurrentPinnedSubLocationToCurrentSelection)},
      {label("cityLabel", platform::localized("City:", "label")), pinnedDataField("cityField", model.pinnedLocationCity),
       applyButton("applyCityButton", &ChangeManager::applyCurrentPinnedCityToCurrentSelection)},
      {label("provinceLabel", platform::localized("Province:", "label")),
       pinnedDataField("provinceField", model.pinnedLocationRegion),
       applyButton("applyProvinceButton", &ChangeManager::applyCurrentPinnedRegionToCurrentSelection)},
      {label("countryLabel", platform::localized("Country:", "label")),
       pinnedDataField("countryField", model.pinnedLocationCountry),
       applyButton("applyCountryButton", &ChangeManager::applyCurrentPinnedCountryToCurrentSelection)},
  };
  // Added before any constraint is made against them.
  for (const Row& row : rows) addControls({row.label, row.field, row.apply});

  std::vector<platform::LayoutConstraintPtr> constraints;
  View* above = &dmmLine;
  for (const Row& row : rows) {
    // Each row hangs 8 below the one above it, starting from the DMM line.
    constraints.push_back(row.label->topAnchor().constraintEqualTo(above->bottomAnchor(), 8));
    constraints.push_back(row.label->leadingAnchor().constraintEqualTo(gpsLabel.leadingAnchor()));
    // Compared by address, only the first row's field is tied to its label; the others line up
    // with that field, so the sub-location label's width sets the edge of all four fields.
    constraints.push_back(&row == rows ? row.field->leadingAnchor().constraintEqualTo(row.label->trailingAnchor(), 8)
                                       : row.field->leadingAnchor().constraintEqualTo(rows[0].field->leadingAnchor()));
    constraints.push_back(row.field->widthAnchor().constraintEqualToConstant(fieldWidth));
    // The field and its label share their bottom edge.
    constraints.push_back(row.field->bottomAnchor().constraintEqualTo(row.label->bottomAnchor()));
    constraints.push_back(row.apply->leadingAnchor().constraintEqualTo(row.field->trailingAnchor(), 8));
    constraints.push_back(row.apply->centerYAnchor().constraintEqualTo(row.field->centerYAnchor()));
    above = row.label.get();
  }
  // Only the country label is tied to the fragment's bottom, 16 above it, and this gives the panel
  // its height.
  constraints.push_back(rows[3].label->bottomAnchor().constraintEqualTo(fragment->bottomAnchor(), -16));
  layOut(constraints);
}

void PinnedLocationPanel::addControls(std::initializer_list<std::shared_ptr<View>> controls) {
  // Subviews are added in the order given.
  for (const auto& control : controls) fragment->addSubview(control);
}

void PinnedLocationPanel::layOut(const std::vector<platform::LayoutConstraintPtr>& constraints) {
  // Nothing is activated here; build activates the gathered constraints at its end.
  constraints_.insert(constraints_.end(), constraints.begin(), constraints.end());
}

void PinnedLocationPanel::centerMap(bool switchToMap) const {
  // With an empty callback every centring request does nothing.
  if (centerMapOnCurrentPin) centerMapOnCurrentPin(switchToMap);
}

platform::View* PinnedLocationPanel::control(const std::string& identifier) {
  // Searches depth-first from the panel's view and answers the first match in subview order;
  // std::function lets the lambda call itself.
  std::function<View*(View&)> find = [&](View& view) -> View* {
    if (view.identifier() == identifier) return &view;
    for (const auto& child : view.subviews()) {
      if (View* found = find(*child)) return found;
    }
    return nullptr;
  };
  // Null before the view is set and when no view has the identifier.
  return view() != nullptr ? find(*view()) : nullptr;
}

void PinnedLocationPanel::setCopyButtonsShown(bool shown) {
  // Both copy buttons are shown or hidden together.
  copyPinnedDMSButton->setHidden(!shown);
  copyPinnedDMMButton->setHidden(!shown);
}

void PinnedLocationPanel::redrawCoordinateBoxes() {
  // Marks both boxes for redrawing; they ask hasText again when they redraw, which adds or drops
  // their squares.
  pinnedLatitudeWall->setNeedsDisplay(true);
  pinnedLongitudeWall->setNeedsDisplay(true);
}

}  // namespace pellora
