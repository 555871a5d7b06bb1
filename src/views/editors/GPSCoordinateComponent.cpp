#include "views/editors/GPSCoordinateComponent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/MultiNodeCombinedValuesRequest.h"
#include "catalogue/Node.h"
#include "views/editors/ChainedValuesRequests.h"
#include "location/ChangeManager.h"
#include "location/DataModel.h"
#include "location/DirectTagWriter.h"
#include "views/editors/EditorControls.h"
#include "location/LocationHelper.h"
#include "readers/QuickTimeFamily.h"
#include "views/editors/LocationFieldText.h"
#include "views/editors/TypedTextChange.h"
#include "platform/core/Alert.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/UnicodeText.h"
#include "platform/ui/Box.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/Window.h"
#include "platform/ui/Workspace.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/CoreDirectives.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/MapPinIcons.h"
#include "toolkit/bricks/PelloraKit.h"
#include "toolkit/bricks/SingleLineLabel.h"
#include "toolkit/bricks/SmartTextField.h"

namespace pellora {
namespace {
using platform::Color;
using StringVariable = GPSCoordinateComponent::StringVariable;

StringVariable text(std::string initial = {}) {
  return std::make_shared<StraightReadWriteVariable<std::string>>(std::move(initial));
}

// A field's text as the lines under the boxes read it: without white space and line ends at its
// ends (a pair copied from a page often ends with a line end).
std::string fieldText(std::string_view text) {
  return std::string(platform::trimmed(text, platform::TrimmedCharacters::whitespacesAndNewlines));
}

// A field of only white space is an empty field: never read as 0, never written.
bool blank(const std::string& text) { return fieldText(text).empty(); }

bool inRange(const LocationHelper::ParsedCoordinates& parsed) {
  return parsed.latitude && parsed.longitude && std::fabs(*parsed.latitude) <= 90 && std::fabs(*parsed.longitude) <= 180;
}

// A small label that shows a variable's text.
std::shared_ptr<SingleLineLabel> boundLabel(const StringVariable& variable, Color color) {
  auto label = std::make_shared<SingleLineLabel>(variable->value());
  label->small();
  label->textColor = color;
  label->textInsets = {0, 0, 0, 0};
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  variable->addColdListener([weak = std::weak_ptr<SingleLineLabel>(label)](const std::string& value) {
    if (const auto label = weak.lock()) label->setStringValue(value);
  });
  return label;
}

std::shared_ptr<SmartTextField> coordinateField() {
  auto field = std::make_shared<SmartTextField>();
  field->small();
  field->setBezeled(false);
  field->setBordered(false);
  field->setDrawsBackground(false);
  field->setEditable(false);
  field->setSelectable(false);
  field->setUsesSingleLineMode(true);
  field->callsReturnKeyFunctionOnResigningFirstResponder = true;
  field->setTranslatesAutoresizingMaskIntoConstraints(false);
  return field;
}

// What one coordinate's combined value gives: the shared value, whether it counts as missing,
// and the field's placeholder.
struct FoldedCoordinate {
  std::string value;
  bool missing = false;
  std::string placeholder;
};

FoldedCoordinate fold(const CombinedValuesWrapper& combined) {
  if (const auto* single = combined.get<CombinedValuesWrapper::SingleValue>()) {
    if (single->someMissing) return {{}, true, {}};
    return {single->value, false, {}};
  }
  if (combined.get<CombinedValuesWrapper::MultipleValues>() != nullptr) {
    return {{}, false, platform::localized("Multiple Values", "field placeholder")};
  }
  if (combined.get<CombinedValuesWrapper::NoValue>() != nullptr) {
    return {{}, true, platform::localized("<none>", "field placeholder")};
  }
  return {{}, false, platform::localized("waiting...", "field placeholder")};
}

void copyToPasteboard(const std::string& value) {
  auto& pasteboard = platform::Pasteboard::general();
  pasteboard.clearContents();
  pasteboard.setString(value, platform::Pasteboard::Type::string);
}

// Tells why a direct write did not happen.
void refuse(const std::string& reason) {
  platform::Workspace::shared().beep();
  platform::Alert alert;
  alert.messageText = platform::localized("The coordinates were not written", "alert title");
  alert.informativeText = reason;
  alert.runModal();
}
}  // namespace

GPSCoordinateComponent::GPSCoordinateComponent(std::string label, std::string placeholder, ModelProvider model)
    : currentLatitudeInInterface(text()),
      currentLongitudeInInterface(text()),
      currentLatitudeOnDisk(text()),
      currentLongitudeOnDisk(text()),
      placeholderText(text(std::move(placeholder))),
      coordinateDMS(text()),
      coordinateDMM(text()),
      latitudeSign(text()),
      latitudeRef(text()),
      longitudeSign(text()),
      longitudeRef(text()),
      notWrittenNote(text()),
      label(std::move(label)),
      model_(std::move(model)) {}

std::shared_ptr<DataModel> GPSCoordinateComponent::requireModel() const {
  auto model = model_ ? model_() : nullptr;
  if (!model) platform::fatal("Fatal error: no data model", "GPSCoordinateComponent");
  return model;
}

// The fragment top to bottom; each step makes its controls, adds them and constrains them.
std::shared_ptr<BuildDirective> GPSCoordinateComponent::buildStaticFragment() {
  staticFragment = std::make_shared<FragmentWall>();
  platform::View& fieldLabel = buildLocationLabel();
  buildCoordinateBoxes(fieldLabel);
  platform::View& dmmLabel = buildCoordinateLines();
  buildButtons();
  buildDivider(dmmLabel);
  platform::LayoutConstraint::activate({staticFragment->widthAnchor().constraintEqualToConstant(parameterWidth)});
  // They take effect together, once every control is in place.
  editorControls::activate(constraints_);
  constraints_.clear();
  return BuildDirectivesNamespace::EmbeddedControl::make(staticFragment);
}

platform::View& GPSCoordinateComponent::buildLocationLabel() {
  auto fieldLabel = editorControls::fieldLabel(label);
  fieldLabel->setIdentifier("gpsLocationLabel");
  staticFragment->addSubview(fieldLabel);
  FragmentWall& fragment = *staticFragment;
  layOut({fieldLabel->topAnchor().constraintEqualTo(fragment.topAnchor(), 8),
          fieldLabel->rightAnchor().constraintEqualTo(fragment.leftAnchor(), labelInset),
          fieldLabel->leftAnchor().constraintEqualTo(fragment.leftAnchor(), 4)});
  return *fieldLabel;
}

// The latitude box beside the label, centred on it, and the longitude box below.
void GPSCoordinateComponent::buildCoordinateBoxes(platform::View& fieldLabel) {
  latitudeWall = makeCoordinateBox("latitude", latitudeField, latitudeSign, latitudeRef,
                                   &GPSCoordinateComponent::latitudeTyped, &GPSCoordinateComponent::handleLatitudeReturn);
  longitudeWall = makeCoordinateBox("longitude", longitudeField, longitudeSign, longitudeRef,
                                    &GPSCoordinateComponent::longitudeTyped, &GPSCoordinateComponent::handleLongitudeReturn);
  staticFragment->addSubview(latitudeWall);
  staticFragment->addSubview(longitudeWall);
  // Tab goes from the latitude straight to the longitude, before the buttons beside them; the
  // keyboard then stays within the coordinate, as it does with Shift+Tab back.
  latitudeField->setNextKeyView(longitudeField.get());
  const std::weak_ptr<GPSCoordinateComponent> weak = weak_from_this();
  const auto withinPair = [weak] {
    if (const auto self = weak.lock()) self->movingWithinPair_ = true;
    return false;  // the field's editing ends and the keyboard moves on as usual
  };
  latitudeField->tabBehaviour = withinPair;
  longitudeField->backTabBehaviour = withinPair;
  layOut({fieldLabel.centerYAnchor().constraintEqualTo(latitudeWall->centerYAnchor()),
          latitudeWall->leftAnchor().constraintEqualTo(fieldLabel.rightAnchor(), 8),
          latitudeWall->widthAnchor().constraintEqualToConstant(fieldWidth),
          longitudeWall->topAnchor().constraintEqualTo(latitudeWall->bottomAnchor(), 8),
          longitudeWall->leftAnchor().constraintEqualTo(latitudeWall->leftAnchor()),
          longitudeWall->rightAnchor().constraintEqualTo(latitudeWall->rightAnchor())});
}

// The DMS and DMM texts under the boxes, each with its copy button; answers the DMM text.
platform::View& GPSCoordinateComponent::buildCoordinateLines() {
  const std::weak_ptr<GPSCoordinateComponent> weak = weak_from_this();
  auto dmsLabel = boundLabel(coordinateDMS, editorControls::secondaryLabelColor());
  auto dmmLabel = boundLabel(coordinateDMM, editorControls::secondaryLabelColor());
  dmsLabel->setIdentifier("coordinateDMSLabel");
  dmmLabel->setIdentifier("coordinateDMMLabel");
  auto copyButton = [weak](const StringVariable GPSCoordinateComponent::*text) {
    auto button = editorControls::symbolButton("clipboard", "copy", [weak, text] {
      if (const auto self = weak.lock()) copyToPasteboard(((*self).*text)->value());
    });
    button->setHidden(true);
    return button;
  };
  copyDMSButton = copyButton(&GPSCoordinateComponent::coordinateDMS);
  copyDMMButton = copyButton(&GPSCoordinateComponent::coordinateDMM);
  copyDMSButton->setIdentifier("copyDMSButton");
  copyDMMButton->setIdentifier("copyDMMButton");
  for (const std::shared_ptr<platform::View>& view :
       std::vector<std::shared_ptr<platform::View>>{dmsLabel, copyDMSButton, dmmLabel, copyDMMButton}) {
    staticFragment->addSubview(view);
  }
  FragmentWall& fragment = *staticFragment;
  layOut({dmsLabel->topAnchor().constraintEqualTo(longitudeWall->bottomAnchor(), 4),
          dmmLabel->topAnchor().constraintEqualTo(dmsLabel->bottomAnchor(), 4),
          dmsLabel->leftAnchor().constraintEqualTo(latitudeWall->leftAnchor()),
          dmmLabel->leftAnchor().constraintEqualTo(latitudeWall->leftAnchor()),
          dmsLabel->rightAnchor().constraintEqualTo(copyDMSButton->leftAnchor(), -8),
          dmmLabel->rightAnchor().constraintEqualTo(copyDMMButton->leftAnchor(), -8),
          // A text wider than the box pushes its copy button right, up to the column's edge,
          // so the whole text shows.
          copyDMSButton->rightAnchor().constraintGreaterThanOrEqualTo(latitudeWall->rightAnchor()),
          copyDMMButton->rightAnchor().constraintGreaterThanOrEqualTo(latitudeWall->rightAnchor()),
          copyDMSButton->rightAnchor().constraintLessThanOrEqualTo(fragment.rightAnchor(), -8),
          copyDMMButton->rightAnchor().constraintLessThanOrEqualTo(fragment.rightAnchor(), -8),
          copyDMSButton->centerYAnchor().constraintEqualTo(dmsLabel->centerYAnchor()),
          copyDMMButton->centerYAnchor().constraintEqualTo(dmmLabel->centerYAnchor())});
  return *dmmLabel;
}

// Apply and reset beside the latitude box, add-pin beside the longitude box under Apply.
void GPSCoordinateComponent::buildButtons() {
  const std::weak_ptr<GPSCoordinateComponent> weak = weak_from_this();
  auto act = [weak](void (GPSCoordinateComponent::*member)()) {
    return [weak, member] {
      if (const auto self = weak.lock()) (self.get()->*member)();
    };
  };
  applyButton = editorControls::applyButton(act(&GPSCoordinateComponent::executeApplyButton));
  addFlagButton = std::make_shared<PushButtonBrick>(std::nullopt, act(&GPSCoordinateComponent::executeAddFlagButton));
  addFlagButton->setImage(mapPinIcons::dropPin());
  addFlagButton->setIdentifier("addFlagButton");
  addFlagButton->small();
  addFlagButton->setToolTip(
      platform::localized("Add new pin at the coordinates of the current item", "button tooltip"));
  addFlagButton->setTranslatesAutoresizingMaskIntoConstraints(false);
  resetButton = editorControls::resetButton(act(&GPSCoordinateComponent::resetToValuesOnDisk));
  // Disabled under the keyboard (by the write it starts), Apply hands the keyboard to the field
  // committed last, never on to reset.
  applyButton->setKeyViewWhenDisabled(latitudeField);
  staticFragment->addSubview(applyButton);
  staticFragment->addSubview(addFlagButton);
  staticFragment->addSubview(resetButton);
  layOut({applyButton->leftAnchor().constraintEqualTo(latitudeWall->rightAnchor(), 6),
          applyButton->centerYAnchor().constraintEqualTo(latitudeWall->centerYAnchor()),
          resetButton->leftAnchor().constraintEqualTo(applyButton->rightAnchor(), 4),
          resetButton->centerYAnchor().constraintEqualTo(latitudeWall->centerYAnchor()),
          addFlagButton->leftAnchor().constraintEqualTo(applyButton->leftAnchor()),
          addFlagButton->centerYAnchor().constraintEqualTo(longitudeWall->centerYAnchor())});
}

// The divider under the DMM text ends the fragment.
void GPSCoordinateComponent::buildDivider(platform::View& dmmLabel) {
  auto divider = std::make_shared<platform::Box>();
  divider->setBoxType(platform::BoxType::separator);
  divider->setTranslatesAutoresizingMaskIntoConstraints(false);
  staticFragment->addSubview(divider);
  FragmentWall& fragment = *staticFragment;
  layOut({divider->topAnchor().constraintEqualTo(dmmLabel.bottomAnchor(), 8),
          divider->leftAnchor().constraintEqualTo(fragment.leftAnchor(), 8),
          divider->rightAnchor().constraintEqualTo(fragment.rightAnchor(), -8),
          divider->bottomAnchor().constraintEqualTo(fragment.bottomAnchor())});
}

// A framed box holding the sign, the text field and the hemisphere, its views named by the box's
// name ("latitude", "longitude"); sets `field`.
std::shared_ptr<Wall> GPSCoordinateComponent::makeCoordinateBox(const std::string& name,
                                                                std::shared_ptr<SmartTextField>& field,
                                                                const StringVariable& sign, const StringVariable& ref,
                                                                void (GPSCoordinateComponent::*typed)(const std::string&),
                                                                void (GPSCoordinateComponent::*returned)()) {
  const std::weak_ptr<GPSCoordinateComponent> weak = weak_from_this();
  auto box = std::make_shared<Wall>();
  box->setIdentifier(name + "Field");
  box->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->setLayerBorderColor(Color::systemGrayColor());
  box->setLayerCornerRadius(5);
  box->setBackgroundColor(Color::controlBackgroundColor());
  box->backgroundDrawingFunc = makeGPSFieldBackgroundDrawingFunc(*box);
  auto signLabel = boundLabel(sign, Color::white());
  signLabel->textAlignment = platform::TextAlignment::center;
  signLabel->setIdentifier(name + "Sign");
  auto refLabel = boundLabel(ref, Color::white());
  refLabel->setIdentifier(name + "Ref");
  field = coordinateField();
  field->setIdentifier(name + "FieldInner");
  field->textChangedAction = [weak, typed](const std::string& value) {
    if (const auto self = weak.lock()) (self.get()->*typed)(value);
  };
  field->returnKeyActionFunction = [weak, returned] {
    if (const auto self = weak.lock()) (self.get()->*returned)();
  };
  field->escapeBehaviour = [weak] {
    const auto self = weak.lock();
    return self && self->discardEdit();
  };
  field->holdsUnwrittenEditFunction = [weak] {
    const auto self = weak.lock();
    return self && self->holdsUnwrittenEdit();
  };
  field->editsWrittenFunction = [weak] {
    const auto self = weak.lock();
    return self ? static_cast<unsigned long>(self->writes_.startedCount()) : 0UL;
  };
  box->addSubview(signLabel);
  box->addSubview(field);
  box->addSubview(refLabel);
  editorControls::activate({signLabel->leftAnchor().constraintEqualTo(box->leftAnchor(), 3),
                            signLabel->widthAnchor().constraintEqualToConstant(12),
                            field->leftAnchor().constraintEqualTo(signLabel->rightAnchor(), 8),
                            refLabel->leftAnchor().constraintEqualTo(field->rightAnchor(), 10),
                            refLabel->widthAnchor().constraintEqualToConstant(12),
                            refLabel->rightAnchor().constraintEqualTo(box->rightAnchor(), -3),
                            field->topAnchor().constraintEqualTo(box->topAnchor(), 2),
                            field->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -2),
                            signLabel->centerYAnchor().constraintEqualTo(field->centerYAnchor()),
                            refLabel->centerYAnchor().constraintEqualTo(field->centerYAnchor())});
  return box;
}

// The text background (white, or dark as the IPTC fields beside it), with the indicator squares at
// the top corners while either typed value has text.
std::function<void(const platform::Rect&)> GPSCoordinateComponent::makeGPSFieldBackgroundDrawingFunc(Wall& box) {
  Wall* drawn = &box;
  return [weak = weak_from_this(), drawn](const platform::Rect&) {
    auto* context = platform::DrawingContext::current();
    if (context == nullptr) return;
    const platform::Rect bounds = drawn->bounds();
    context->setFillColor(Color::textBackgroundColor());
    context->fillRect(bounds, platform::CompositingOperation::sourceOver);
    const auto self = weak.lock();
    if (!self || (self->currentLatitudeInInterface->value().empty() && self->currentLongitudeInInterface->value().empty())) {
      return;
    }
    const auto resizing = PelloraKit::ResizingBehavior::fitKeepingAspect;
    PelloraKit::drawLeftSignBackground(platform::Rect(0, bounds.height() - 18, 18, 18), resizing,
                                       self->indicatorBackgroundColor);
    PelloraKit::drawRightCompassBackground(platform::Rect(bounds.width() - 18, bounds.height() - 18, 18, 18), resizing,
                                           self->indicatorBackgroundColor);
  };
}

void GPSCoordinateComponent::layOut(const std::vector<platform::LayoutConstraintPtr>& constraints) {
  constraints_.insert(constraints_.end(), constraints.begin(), constraints.end());
}

void GPSCoordinateComponent::configureListeners() {
  const std::weak_ptr<GPSCoordinateComponent> weak = weak_from_this();
  auto onChange = [weak](bool updateButtons) {
    return [weak, updateButtons](const std::string&) {
      const auto self = weak.lock();
      if (!self) return;
      if (updateButtons) self->configureApplyButton();
      self->updateFieldAppearance();
    };
  };
  currentLatitudeInInterface->addColdListener(onChange(true));
  currentLongitudeInInterface->addColdListener(onChange(true));
  currentLatitudeOnDisk->addColdListener(onChange(false));
  currentLongitudeOnDisk->addColdListener(onChange(false));
  requireModel()->selectedNodes->addHotListener([weak](const std::vector<std::shared_ptr<Node>>& selection) {
    if (const auto self = weak.lock()) self->selectionChanged(selection);
  });
}

void GPSCoordinateComponent::selectionChanged(const std::vector<std::shared_ptr<Node>>& selection) {
  const std::vector<std::shared_ptr<Node>> before = valuesRequests.recordedSelection();
  const bool held = holdsUnwrittenEdit();
  const auto edited = held ? typedCoordinate() : std::nullopt;
  const bool changed = valuesRequests.recordSelection(selection);
  // Moving on to other files, their removal among the ways, writes the pair into the files it was
  // typed for, as leaving the fields does; a pair that does not read is written nowhere, there as
  // here, and the status line tells why.
  const bool movingOn = changed && !before.empty();
  if (movingOn && edited &&
      writeCoordinate(*edited, before, writingFinished(normalizedTypedTexts()), DirectTagWriter::Withdrawn::written)) {
    writes_.started();
  }
  if (changed) {
    const bool dropped = movingOn && held && !edited;
    notWrittenNote->setValue(
        dropped ? platform::localized("The typed coordinates were not written:", "status message") + " " + whyNotWritable()
                : std::string());
  }
  if (changed) latitudeTypedForSelection_ = longitudeTypedForSelection_ = false;
  typedSplit_.reset();
  hasSelection_ = !selection.empty();
  // A field that stops being editable ends its editing, which must not write into the new selection.
  configuringFields_ = true;
  for (const auto& field : {latitudeField, longitudeField}) {
    if (!field) continue;
    field->setEditable(hasSelection_);
    field->setSelectable(hasSelection_);
  }
  configuringFields_ = false;
  updateFieldAppearance();
  configureApplyButton();
  requestValues();
}

void GPSCoordinateComponent::requestValues() {
  const std::weak_ptr<GPSCoordinateComponent> weak = weak_from_this();
  valuesRequests.replace(
      [weak] {
        const auto self = weak.lock();
        return self ? self->requireModel()->selectedNodes->value() : std::vector<std::shared_ptr<Node>>{};
      },
      latitudeExifKey, longitudeExifKey,
      [weak](bool changed) {
        if (const auto self = weak.lock()) self->triggerInterfaceUpdate(changed);
      },
      [weak] {
        if (const auto self = weak.lock()) self->showWaiting();
      });
}

void GPSCoordinateComponent::triggerInterfaceUpdate(bool updateInterfaceValue) {
  const auto latitudeValuesRequest = valuesRequests.first();
  const auto longitudeValuesRequest = valuesRequests.second();
  if (!latitudeValuesRequest || !longitudeValuesRequest) return;
  // The first update after the editor's last write has ended shows what the files now hold.
  const bool showFiles = writes_.takeShowFiles();
  if (showFiles) latitudeTypedForSelection_ = longitudeTypedForSelection_ = false;
  show(latitudeValuesRequest->combinedDisplayStringWrapper(latitudeExifKey),
       longitudeValuesRequest->combinedDisplayStringWrapper(longitudeExifKey), updateInterfaceValue || showFiles);
}

void GPSCoordinateComponent::showWaiting() {
  show(CombinedValuesWrapper::Waiting{}, CombinedValuesWrapper::Waiting{}, true);
}

void GPSCoordinateComponent::show(const CombinedValuesWrapper& latitudeValues,
                                  const CombinedValuesWrapper& longitudeValues, bool updateInterfaceValue) {
  const FoldedCoordinate latitude = fold(latitudeValues);
  const FoldedCoordinate longitude = fold(longitudeValues);
  if (latitudeField) latitudeField->setPlaceholderString(latitude.placeholder);
  if (longitudeField) longitudeField->setPlaceholderString(longitude.placeholder);
  if (latitude.missing || longitude.missing) {
    setCurrentValueOnDiskTakingIntoAccountStickiness("", "", updateInterfaceValue);
  } else {
    setCurrentValueOnDiskTakingIntoAccountStickiness(latitude.value, longitude.value, updateInterfaceValue);
  }
  configureApplyButton();
}

void GPSCoordinateComponent::setCurrentValueOnDiskTakingIntoAccountStickiness(const std::string& latitudeValue,
                                                                              const std::string& longitudeValue,
                                                                              bool updateInterfaceValue) {
  const std::string latitude = normalizeCoordinateValue(latitudeValue, true);
  const std::string longitude = normalizeCoordinateValue(longitudeValue, false);
  // A field that showed what the files held follows them when they are read again: files changed
  // or gone since (a batch in which some vanished) never show as an edit nobody made.
  const bool latitudeFollows =
      updateInterfaceValue || currentLatitudeInInterface->value() == currentLatitudeOnDisk->value();
  const bool longitudeFollows =
      updateInterfaceValue || currentLongitudeInInterface->value() == currentLongitudeOnDisk->value();
  currentLatitudeOnDisk->setValue(latitude);
  currentLongitudeOnDisk->setValue(longitude);
  if (!latitudeFollows && !longitudeFollows) return;
  // What the user typed since the selection changed stays: the files' read brings only their values.
  if (latitudeFollows && !latitudeTypedForSelection_) currentLatitudeInInterface->setValue(latitude);
  if (longitudeFollows && !longitudeTypedForSelection_) currentLongitudeInInterface->setValue(longitude);
  showTypedValuesInFields();
  updateDisplayLabels();
}

void GPSCoordinateComponent::setInterfaceCoordinates(const std::string& latitude, const std::string& longitude) {
  currentLatitudeInInterface->setValue(normalizeCoordinateValue(latitude, true));
  currentLongitudeInInterface->setValue(normalizeCoordinateValue(longitude, false));
  showTypedValuesInFields();
  updateDisplayLabels();
}

std::string GPSCoordinateComponent::normalizeCoordinateValue(const std::string& text, bool isLatitude) {
  if (blank(text)) return {};
  const auto& helper = LocationHelper::shared();
  const auto parsed = helper.parseCoordinateString(isLatitude ? fieldText(text) + ", 0" : "0, " + fieldText(text));
  const std::optional<double> value = isLatitude ? parsed.latitude : parsed.longitude;
  // (Written so that "nan", which compares false both ways, stays as typed as "inf" does.)
  if (!value || !(std::fabs(*value) <= (isLatitude ? 90 : 180))) return text;
  return helper.formatToNormalizedDecimal(*value);
}

void GPSCoordinateComponent::showTypedValuesInFields() {
  if (latitudeField && latitudeField->stringValue() != currentLatitudeInInterface->value()) {
    latitudeField->setStringValue(currentLatitudeInInterface->value());
  }
  if (longitudeField && longitudeField->stringValue() != currentLongitudeInInterface->value()) {
    longitudeField->setStringValue(currentLongitudeInInterface->value());
  }
}

bool GPSCoordinateComponent::applyParsedCoordinatePairIfPresent(const std::string& text) {
  const auto& helper = LocationHelper::shared();
  const auto parsed = helper.parseCoordinateString(fieldText(text));
  if (!inRange(parsed)) return false;
  latitudeTypedForSelection_ = longitudeTypedForSelection_ = true;
  currentLatitudeInInterface->setValue(helper.formatToNormalizedDecimal(*parsed.latitude));
  currentLongitudeInInterface->setValue(helper.formatToNormalizedDecimal(*parsed.longitude));
  showTypedValuesInFields();
  updateDisplayLabels();
  return true;
}

void GPSCoordinateComponent::typed(const StringVariable& typedValue, const std::string& text) {
  if (configuringFields_) return;
  writes_.typed();
  notWrittenNote->setValue({});
  latitudeTypedForSelection_ |= typedValue == currentLatitudeInInterface;
  longitudeTypedForSelection_ |= typedValue == currentLongitudeInInterface;
  const bool whole = arrivedWhole(typedValue->value(), text);
  // A paste is kept on one line, as in the location fields; characters that draw nothing (a
  // zero-width space a page hid in the pair) are no part of a coordinate.
  const std::string value = locationFieldText::asEntered(typedValue->value(), platform::withoutFormatCharacters(text));
  // The keys after a typed pair's comma are its longitude, in the longitude field, until they are
  // deleted; a second comma among them makes the whole text no pair, as the same text pasted is.
  const bool continuing = typedSplit_ && !whole && typedValue == currentLongitudeInInterface && !value.empty();
  if (!continuing) typedSplit_.reset();
  if (continuing && value.find(',') != std::string::npos) {
    rejoinTypedPair(value);
    return;
  }
  // A pair is split as soon as it reads: pasted whole, or typed up to its longitude's first digit.
  const bool split = whole ? applyParsedCoordinatePairIfPresent(value) : splitTypedPair(typedValue, value);
  if (split) return;
  typedValue->setValue(value);
  if (value != text) showTypedValuesInFields();
  updateDisplayLabels();
}

// The latitude before the comma is complete and takes its normalized form; the longitude is still
// being typed, so it stays as typed so far and the keyboard goes on in its field: "45,76" typed key
// by key splits at "45,7" and the "6" lands after the 7.
bool GPSCoordinateComponent::splitTypedPair(const StringVariable& typedValue, const std::string& text) {
  const auto& helper = LocationHelper::shared();
  const auto parsed = helper.parseCoordinateString(fieldText(text));
  if (!inRange(parsed)) return false;
  const bool intoLatitude = typedValue == currentLatitudeInInterface;
  const std::size_t longitudeStart = std::min(text.find_first_not_of(" \t", text.find(',') + 1), text.size());
  typedSplit_ = TypedSplit{intoLatitude, text.substr(0, longitudeStart),
                           (intoLatitude ? currentLongitudeInInterface : currentLatitudeInInterface)->value(),
                           intoLatitude ? longitudeTypedForSelection_ : latitudeTypedForSelection_};
  latitudeTypedForSelection_ = longitudeTypedForSelection_ = true;
  currentLatitudeInInterface->setValue(helper.formatToNormalizedDecimal(*parsed.latitude));
  currentLongitudeInInterface->setValue(fieldText(text.substr(longitudeStart)));
  showTypedValuesInFields();
  updateDisplayLabels();
  platform::Window* window = latitudeField ? latitudeField->window() : nullptr;
  if (intoLatitude && window && window->firstResponder() == latitudeField.get()) moveKeyboardWithinPair(longitudeField);
  return true;
}

// The whole text goes back into the field it was typed in, and the other field shows again what it
// held before the split; keys typed in the latitude go on there.
void GPSCoordinateComponent::rejoinTypedPair(const std::string& longitudeText) {
  const TypedSplit split = *std::exchange(typedSplit_, std::nullopt);
  const StringVariable& typedInto = split.intoLatitude ? currentLatitudeInInterface : currentLongitudeInInterface;
  const StringVariable& other = split.intoLatitude ? currentLongitudeInInterface : currentLatitudeInInterface;
  typedInto->setValue(split.pairStart + longitudeText);
  other->setValue(split.otherBefore);
  (split.intoLatitude ? longitudeTypedForSelection_ : latitudeTypedForSelection_) = split.otherTypedBefore;
  showTypedValuesInFields();
  updateDisplayLabels();
  platform::Window* window = longitudeField ? longitudeField->window() : nullptr;
  if (split.intoLatitude && window && window->firstResponder() == longitudeField.get()) {
    moveKeyboardWithinPair(latitudeField);
  }
}

void GPSCoordinateComponent::moveKeyboardWithinPair(const std::shared_ptr<SmartTextField>& field) {
  platform::Window* window = field ? field->window() : nullptr;
  if (!window) return;
  // Moving within the pair is no commit: nothing is written on the way.
  configuringFields_ = true;
  window->makeFirstResponder(field.get());
  configuringFields_ = false;
}

void GPSCoordinateComponent::latitudeTyped(const std::string& value) { typed(currentLatitudeInInterface, value); }

void GPSCoordinateComponent::longitudeTyped(const std::string& value) { typed(currentLongitudeInInterface, value); }

void GPSCoordinateComponent::commit(const std::shared_ptr<SmartTextField>& field, const StringVariable& typedValue,
                                    bool isLatitude) {
  if (field) typedValue->setValue(field->stringValue());
  typedSplit_.reset();
  // A pair is split over both fields; one coordinate is put in its normalized form; anything else,
  // a pair that does not read among it, stays as typed (and invalid, so nothing is written).
  if (!applyParsedCoordinatePairIfPresent(typedValue->value())) {
    typedValue->setValue(normalizeCoordinateValue(typedValue->value(), isLatitude));
  }
  showTypedValuesInFields();
  updateDisplayLabels();
  if (applyButton && field) applyButton->setKeyViewWhenDisabled(field);
}

bool GPSCoordinateComponent::keyboardLeavesPair(const SmartTextField& field, const SmartTextField& other) {
  const bool byKey = std::exchange(movingWithinPair_, false);
  return !byKey && field.keyboardDestination() != &other;
}

// Return, or the keyboard leaving the pair from the latitude: the write is queued.
void GPSCoordinateComponent::handleLatitudeReturn() {
  const bool leaving = !latitudeField || !longitudeField || keyboardLeavesPair(*latitudeField, *longitudeField);
  if (configuringFields_) return;
  commit(latitudeField, currentLatitudeInInterface, true);
  if (!leaving || !applyButton || !applyButton->isEnabled()) return;
  const auto coordinates = normalizedTypedTexts();
  if (ChangeManager::applyGPSToCurrentSelection(writingFinished(coordinates))) writingStarted(coordinates);
  configureApplyButton();
}

// Return, or the keyboard leaving the pair from the longitude: the write is direct.
void GPSCoordinateComponent::handleLongitudeReturn() {
  const bool leaving = !latitudeField || !longitudeField || keyboardLeavesPair(*longitudeField, *latitudeField);
  if (configuringFields_) return;
  commit(longitudeField, currentLongitudeInInterface, false);
  if (leaving && applyButton && applyButton->isEnabled()) executeApplyButton();
}

void GPSCoordinateComponent::updateDisplayLabels() {
  const std::string& latitudeText = currentLatitudeInInterface->value();
  const std::string& longitudeText = currentLongitudeInInterface->value();
  const auto& helper = LocationHelper::shared();
  const auto parsed = helper.parseCoordinateFields(latitudeText, longitudeText);
  // One empty field shows no position: it is never taken as 0.
  const bool empty = blank(latitudeText) || blank(longitudeText);
  const bool valid = !empty && inRange(parsed);
  if (valid) {
    coordinateDMS->setValue(helper.formatToDMS(*parsed.latitude, true) + ", " + helper.formatToDMS(*parsed.longitude, false));
    coordinateDMM->setValue(helper.formatToDMM(*parsed.latitude, true) + ", " + helper.formatToDMM(*parsed.longitude, false));
    latitudeSign->setValue(*parsed.latitude >= 0 ? "+" : "-");
    latitudeRef->setValue(*parsed.latitude >= 0 ? "N" : "S");
    longitudeSign->setValue(*parsed.longitude >= 0 ? "+" : "-");
    longitudeRef->setValue(*parsed.longitude >= 0 ? "E" : "W");
  } else {
    // Input that does not read, or lies out of range, says so, even beside an empty field.
    const std::string shown = isInputValid() ? "" : "<Invalid>";
    coordinateDMS->setValue(shown);
    coordinateDMM->setValue(shown);
    for (const auto& variable : {latitudeSign, latitudeRef, longitudeSign, longitudeRef}) variable->setValue("");
  }
  for (const auto& button : {copyDMSButton, copyDMMButton}) {
    if (button) button->setHidden(!valid);
  }
}

bool GPSCoordinateComponent::isInputValid() const {
  const std::string& latitude = currentLatitudeInInterface->value();
  const std::string& longitude = currentLongitudeInInterface->value();
  if (blank(latitude) && blank(longitude)) return true;
  return inRange(LocationHelper::shared().parseCoordinateFields(latitude, longitude));
}

bool GPSCoordinateComponent::isModified() const {
  // What the text reads as counts, not its form: "+12.345679 " over +12.345679 is no edit.
  const auto [latitude, longitude] = normalizedTypedTexts();
  return latitude != currentLatitudeOnDisk->value() || longitude != currentLongitudeOnDisk->value();
}

std::optional<platform::LocationCoordinate2D> GPSCoordinateComponent::typedCoordinate() const {
  const std::string& latitude = currentLatitudeInInterface->value();
  const std::string& longitude = currentLongitudeInInterface->value();
  if (blank(latitude) || blank(longitude)) return std::nullopt;
  const auto parsed = LocationHelper::shared().parseCoordinateFields(latitude, longitude);
  if (!inRange(parsed)) return std::nullopt;
  return platform::LocationCoordinate2D{*parsed.latitude, *parsed.longitude};
}

void GPSCoordinateComponent::configureApplyButton() {
  // The direct write takes both coordinates or none: an empty field is never written as 0. Until
  // the selection's values arrive, a field not typed in since may still hold what was typed for the
  // files before.
  const bool beingWritten = writing_ && *writing_ == normalizedTypedTexts();
  const bool forSelection =
      valuesRequests.selectionShown() || (latitudeTypedForSelection_ && longitudeTypedForSelection_);
  if (applyButton) {
    applyButton->setEnabled(!beingWritten && forSelection && isModified() && typedCoordinate().has_value());
  }
  if (addFlagButton) addFlagButton->setEnabled(isInputValid());
}

void GPSCoordinateComponent::updateFieldAppearance() {
  Color color = Color::systemGrayColor();
  Color indicator = Color::gray(0.577);
  Color textColor = Color::textColor();  // on the box's text background
  if (hasSelection_) {
    if (!isModified()) {
      color = indicator = editorControls::namedColor("BorderBlue");
    } else if (isInputValid()) {
      color = indicator = textColor = editorControls::namedColor("UncommittedTextColor");
    } else {
      // The text reads on the box (4.5:1), the border and squares on the box and on the gold
      // around it (3:1): in dark a lighter red for the text than for the border.
      color = indicator = editorControls::namedColor("InvalidBorderColor");
      textColor = editorControls::namedColor("InvalidTextColor");
    }
  }
  indicatorBackgroundColor = indicator;
  for (const auto& field : {latitudeField, longitudeField}) {
    if (field) field->setTextColor(textColor);
  }
  for (const auto& box : {latitudeWall, longitudeWall}) {
    if (!box) continue;
    box->setLayerBorderColor(color);
    box->setNeedsDisplay(true);
  }
}

std::string GPSCoordinateComponent::whyNotWritable() const {
  if (blank(currentLatitudeInInterface->value()) || blank(currentLongitudeInInterface->value())) {
    return platform::localized("Both a latitude and a longitude are needed; an empty field is not written as 0.",
                               "reason");
  }
  if (!typedCoordinate()) {
    // Read with any letter, the pair would be a position: a letter names the other axis.
    const auto& helper = LocationHelper::shared();
    if (inRange(helper.parseCoordinateFields(currentLatitudeInInterface->value(), currentLongitudeInInterface->value(),
                                             LocationHelper::Letters::any))) {
      return platform::localized("A latitude takes the letters N and S only, a longitude E and W only.", "reason");
    }
    return platform::localized("The coordinates cannot be read, or lie outside ±90° latitude and ±180° longitude.",
                               "reason");
  }
  return {};
}

void GPSCoordinateComponent::executeApplyButton() {
  const auto coordinate = typedCoordinate();
  if (!coordinate) {
    refuse(whyNotWritable());
    return;
  }
  const auto coordinates = normalizedTypedTexts();
  if (writeCoordinate(*coordinate, requireModel()->selectedNodes->value(), writingFinished(coordinates))) {
    writingStarted(coordinates);
  }
  configureApplyButton();
}

bool GPSCoordinateComponent::writeCoordinate(platform::LocationCoordinate2D coordinate,
                                             const std::vector<std::shared_ptr<Node>>& nodes,
                                             std::function<void()> finished, DirectTagWriter::Withdrawn withdrawn) {
  const auto& helper = LocationHelper::shared();
  const std::string latitude = helper.formatToNormalizedDecimal(coordinate.latitude);
  const std::string longitude = helper.formatToNormalizedDecimal(coordinate.longitude);
  const auto model = requireModel();
  return DirectTagWriter::writeEachFile(
      nodes,
      [&](const std::string& path) {
        std::vector<std::string> pairs{latitudeExifKey, latitude, longitudeExifKey, longitude};
        if (!isQuickTimeFamily(path)) {
          pairs.insert(pairs.end(), {latitudeRefExifKey, latitude.front() == '-' ? "South" : "North",
                                     longitudeRefExifKey, longitude.front() == '-' ? "West" : "East"});
        }
        return pairs;
      },
      {},
      [model, finished = std::move(finished)] {
        model->selectedNodes->setValue(model->selectedNodes->value());
        finished();
      },
      withdrawn);
}

bool GPSCoordinateComponent::holdsUnwrittenEdit() const {
  // A write that has begun took what was typed before it (a failed one said so in its alert).
  const bool typed = (latitudeTypedForSelection_ || longitudeTypedForSelection_) && writes_.typedSinceLastBegan();
  return typed && isModified() && !(writing_ && *writing_ == normalizedTypedTexts());
}

std::pair<std::string, std::string> GPSCoordinateComponent::normalizedTypedTexts() const {
  return {normalizeCoordinateValue(currentLatitudeInInterface->value(), true),
          normalizeCoordinateValue(currentLongitudeInInterface->value(), false)};
}

void GPSCoordinateComponent::writingStarted(std::pair<std::string, std::string> coordinates) {
  writing_ = std::move(coordinates);
  writes_.started();
}

// A later write of other coordinates keeps its own.
std::function<void()> GPSCoordinateComponent::writingFinished(std::pair<std::string, std::string> coordinates) {
  return [weak = weak_from_this(), coordinates = std::move(coordinates), write = writes_.nextWrite()] {
    const auto self = weak.lock();
    if (!self) return;
    if (self->writing_ == coordinates) self->writing_.reset();
    // The editor's last write has ended: unless the user typed since it began, the files' values
    // read again replace what is shown (a reset during the write showed files half written).
    if (self->writes_.ended(write)) self->requestValues();
    self->configureApplyButton();
  };
}

void GPSCoordinateComponent::executeAddFlagButton() {
  // An empty field is no coordinate: a pin needs both.
  const auto coordinate = typedCoordinate();
  if (!coordinate || !addPinHook || !addPinHook(*coordinate)) platform::Workspace::shared().beep();
}

bool GPSCoordinateComponent::discardEdit() {
  if (!isModified()) return false;
  resetToValuesOnDisk();
  return true;
}

void GPSCoordinateComponent::resetToValuesOnDisk() {
  typedSplit_.reset();
  latitudeTypedForSelection_ = longitudeTypedForSelection_ = false;
  currentLatitudeInInterface->setValue(currentLatitudeOnDisk->value());
  currentLongitudeInInterface->setValue(currentLongitudeOnDisk->value());
  showTypedValuesInFields();
  updateDisplayLabels();
}

}  // namespace pellora
