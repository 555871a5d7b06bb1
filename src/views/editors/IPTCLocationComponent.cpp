/*
 * Builds and drives the editor row of one location field: a text field, a menu button, Apply and
 * reset. Three string variables carry its state: the typed value, the files' value on disk and a
 * proposal; listeners keep the field text, Apply's state and the text colour in step with them. A
 * selection change goes to selectionChanged, which asks valuesRequests for the current and then
 * the proposed combined values; triggerInterfaceUpdate hands their results to show. Writes go
 * through DirectTagWriter and are counted by writes_, and the end of the last one asks for the
 * values again. Every callback holds only a weak pointer, so the component must be owned by a
 * shared_ptr for any of them to act.
 */
#include "views/editors/IPTCLocationComponent.h"

#include <algorithm>
#include <utility>

#include "catalogue/MetadataStorage.h"
#include "catalogue/MultiNodeCombinedValuesRequest.h"
#include "catalogue/Node.h"
#include "location/DataModel.h"
#include "location/DirectTagWriter.h"
#include "views/editors/EditorControls.h"
#include "views/editors/IPTCLimit.h"
#include "views/editors/LocationFieldText.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/ui/Menu.h"
#include "toolkit/bricks/ControlBricks.h"
#include "toolkit/bricks/CoreDirectives.h"
#include "toolkit/bricks/FakeComboBoxButton.h"
#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/bricks/SectionHeaderMenuItem.h"
#include "toolkit/bricks/SingleLineLabel.h"
#include "toolkit/bricks/SmartTextField.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora {
namespace {
using platform::Color;

IPTCLocationComponent::StringVariable text(std::string initial) {
  return std::make_shared<StraightReadWriteVariable<std::string>>(std::move(initial));
}

// The values without `excluded` and repeats, in code-point order.
std::vector<std::string> otherValues(std::vector<std::string> values, const std::string& excluded) {
  std::erase(values, excluded);
  std::sort(values.begin(), values.end());
  // unique drops only adjacent repeats, so it must follow the sort: {"Oslo", "Bergen", "Oslo"}
  // without "Bergen" becomes {"Oslo", "Oslo"} and then {"Oslo"}.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}
}  // namespace

IPTCLocationComponent::IPTCLocationComponent(const std::string& locationName, std::string placeholderText,
                                             std::string label, std::string exifToolsValueKey,
                                             std::string exifToolsProposedValueKey, ModelProvider model)
    : currentValueInInterface(text(locationName)),
      currentValueOnDisk(text(locationName)),
      proposedValue(text(locationName)),
      placeHolderText(text(std::move(placeholderText))),
      label(std::move(label)),
      exifToolsValueKey(std::move(exifToolsValueKey)),
      exifToolsProposedValueKey(std::move(exifToolsProposedValueKey)),
      model_(std::move(model)) {}

// Asks the provider on every call; a missing provider or a null model is fatal rather than
// returned, so callers never check for null.
std::shared_ptr<DataModel> IPTCLocationComponent::requireModel() const {
  auto model = model_ ? model_() : nullptr;
  if (!model) platform::fatal("Fatal error: no data model", "IPTCLocationComponent");
  return model;
}

bool IPTCLocationComponent::hasSelection() const { return !requireModel()->selectedNodes->value().empty(); }

std::shared_ptr<BuildDirective> IPTCLocationComponent::buildStaticFragment() {
  using editorControls::activate;
  // Closures stored in views that the component owns capture this weak pointer; a strong one would
  // keep the component and its views alive through each other.
  const std::weak_ptr<IPTCLocationComponent> weak = weak_from_this();
  // Each call replaces the fragment and every view, with fresh closures.
  staticFragment = std::make_shared<FragmentWall>();
  auto fieldLabel = editorControls::fieldLabel(label);
  fieldLabel->setIdentifier("fieldLabel");

  fakeComboBoxField = std::make_shared<SmartTextField>();
  fakeComboBoxField->setIdentifier("valueField");
  fakeComboBoxField->small();
  // The field starts with the typed value; later changes reach it through the listener set in
  // configureListeners.
  fakeComboBoxField->setStringValue(currentValueInInterface->value());
  fakeComboBoxField->setBezeled(true);
  fakeComboBoxField->setBezelStyle(platform::TextFieldBezelStyle::rounded);
  fakeComboBoxField->setLayerBorderColor(Color::systemGrayColor());
  fakeComboBoxField->setLayerCornerRadius(5);
  fakeComboBoxField->setUsesSingleLineMode(true);
  // Leaving the field runs returnKeyActionFunction, which is how leaving it applies an edit when
  // Apply is enabled.
  fakeComboBoxField->callsReturnKeyFunctionOnResigningFirstResponder = true;
  fakeComboBoxField->setTranslatesAutoresizingMaskIntoConstraints(false);
  fakeComboBoxField->textChangedAction = [weak](const std::string& value) {
    const auto self = weak.lock();
    if (!self || self->configuringField_) return;
    // asEntered compares with the previous typed value, so a pasted multi-line text is flattened
    // before it becomes the typed value.
    self->userChose(locationFieldText::asEntered(self->currentValueInInterface->value(), value));
  };
  fakeComboBoxField->holdsUnwrittenEditFunction = [weak] {
    const auto self = weak.lock();
    return self && self->holdsUnwrittenEdit();
  };
  fakeComboBoxField->editsWrittenFunction = [weak] {
    const auto self = weak.lock();
    // Reports how many writes have started; 0 once the component is gone.
    return self ? static_cast<unsigned long>(self->writes_.startedCount()) : 0UL;
  };
  fakeComboBoxField->returnKeyActionFunction = [weak] {
    const auto self = weak.lock();
    // Return writes only when Apply is enabled, so the same rules hold, e.g. no second write while
    // a write of that value runs.
    if (self && !self->configuringField_ && self->applyButton && self->applyButton->isEnabled()) self->executeApplyButton();
  };
  auto openMenu = [weak] {
    // Up and Down open the menu by clicking its button; the handler returns true even when the
    // component is gone.
    if (const auto self = weak.lock()) self->fakeComboBoxButtonBrick->performClick();
    return true;
  };
  fakeComboBoxField->downArrowBehaviour = openMenu;
  fakeComboBoxField->upArrowBehaviour = openMenu;
  // Escape discards an edit not yet written, as reset does; without one it goes on to the window.
  fakeComboBoxField->escapeBehaviour = [weak] {
    const auto self = weak.lock();
    if (!self || self->typedValue() == self->currentValueOnDisk->value()) return false;
    self->resetToValueOnDisk();
    return true;
  };

  fakeComboBoxButtonBrick = std::make_shared<FakeComboBoxButtonBrick>();
  fakeComboBoxButtonBrick->setIdentifier("dropdownButton");
  fakeComboBoxButtonBrick->small();
  fakeComboBoxButtonBrick->setTranslatesAutoresizingMaskIntoConstraints(false);
  fakeComboBoxButtonBrick->menuItemFunc = [weak](const std::string& title, platform::MenuItem&) {
    // A picked title becomes the typed value just as typing would, without asEntered's flattening.
    if (const auto self = weak.lock()) self->userChose(title);
  };
  fakeComboBoxButtonBrick->menuWillShow = [weak] {
    if (const auto self = weak.lock()) self->addSectionsOfOtherItems();
  };
  applyButton = editorControls::applyButton([weak] {
    if (const auto self = weak.lock()) self->executeApplyButton();
  });
  resetButton = editorControls::resetButton([weak] {
    if (const auto self = weak.lock()) self->resetToValueOnDisk();
  });
  // Disabled under the keyboard (by the write it starts), Apply hands the keyboard to the field,
  // never on to reset.
  applyButton->setKeyViewWhenDisabled(fakeComboBoxField);

  for (const std::shared_ptr<platform::View>& view : std::vector<std::shared_ptr<platform::View>>{
           fieldLabel, fakeComboBoxField, fakeComboBoxButtonBrick, applyButton, resetButton}) {
    staticFragment->addSubview(view);
  }
  // Tab goes from the field to its arrow, then Apply and reset, whatever their heights.
  fakeComboBoxField->setNextKeyView(fakeComboBoxButtonBrick.get());
  fakeComboBoxButtonBrick->setNextKeyView(applyButton.get());
  applyButton->setNextKeyView(resetButton.get());
  FragmentWall& fragment = *staticFragment;
  platform::LayoutConstraint::activate({fragment.widthAnchor().constraintEqualToConstant(parameterWidth)});
  // Worked layout: the label spans 4 to 100 from the row's left, the 192-wide field 108 to 300,
  // then the arrow 2 after it, Apply 6 after that and reset 4 after Apply; the field's 8-point top
  // and bottom insets set the height of the 400-wide row.
  activate({fieldLabel->rightAnchor().constraintEqualTo(fragment.leftAnchor(), labelInset),
            fieldLabel->leftAnchor().constraintEqualTo(fragment.leftAnchor(), 4),
            fakeComboBoxField->leftAnchor().constraintEqualTo(fieldLabel->rightAnchor(), 8),
            fakeComboBoxField->widthAnchor().constraintEqualToConstant(comboBoxWidth),
            fakeComboBoxField->topAnchor().constraintEqualTo(fragment.topAnchor(), 8),
            fakeComboBoxField->bottomAnchor().constraintEqualTo(fragment.bottomAnchor(), -8),
            fakeComboBoxButtonBrick->leftAnchor().constraintEqualTo(fakeComboBoxField->rightAnchor(), 2),
            applyButton->leftAnchor().constraintEqualTo(fakeComboBoxButtonBrick->rightAnchor(), 6),
            resetButton->leftAnchor().constraintEqualTo(applyButton->rightAnchor(), 4),
            fieldLabel->centerYAnchor().constraintEqualTo(fakeComboBoxField->centerYAnchor()),
            fakeComboBoxButtonBrick->centerYAnchor().constraintEqualTo(fakeComboBoxField->centerYAnchor()),
            applyButton->centerYAnchor().constraintEqualTo(fakeComboBoxField->centerYAnchor()),
            resetButton->centerYAnchor().constraintEqualTo(fakeComboBoxField->centerYAnchor())});
  return BuildDirectivesNamespace::EmbeddedControl::make(staticFragment);
}

void IPTCLocationComponent::configureListeners() {
  const std::weak_ptr<IPTCLocationComponent> weak = weak_from_this();
  // Sets the field text only when it differs, so the field's own typing is not echoed back; a
  // flattened paste does differ and replaces the field text.
  currentValueInInterface->addHotListener([weak](const std::string& value) {
    const auto self = weak.lock();
    if (self && self->fakeComboBoxField && self->fakeComboBoxField->stringValue() != value) {
      self->fakeComboBoxField->setStringValue(value);
    }
  });
  currentValueInInterface->addColdListener([weak](const std::string&) {
    if (const auto self = weak.lock()) {
      self->configureApplyButton();
      self->changeTextColor();
    }
  });
  currentValueOnDisk->addColdListener([weak](const std::string&) {
    if (const auto self = weak.lock()) self->changeTextColor();
  });
  requireModel()->selectedNodes->addHotListener([weak](const std::vector<std::shared_ptr<Node>>& selection) {
    if (const auto self = weak.lock()) self->selectionChanged(selection);
  });
}

void IPTCLocationComponent::selectionChanged(const std::vector<std::shared_ptr<Node>>& selection) {
  // The old selection and the edit state are read before recordSelection replaces the selection
  // and before the typed flag is cleared below, since holdsUnwrittenEdit depends on that flag and
  // the write must go to the files the edit was typed for.
  const std::vector<std::shared_ptr<Node>> before = valuesRequests.recordedSelection();
  const bool edited = holdsUnwrittenEdit();
  const bool changed = valuesRequests.recordSelection(selection);
  // Moving on to other files writes the edit into the files it was typed for, as leaving the field
  // does, also when they are moved on from because they left the list.
  if (changed && edited && !before.empty()) write(typedValue(), before, DirectTagWriter::Withdrawn::written);
  // When recordSelection reports no change, the typed flag stays, so what was typed survives the
  // read requested below.
  if (changed) typedForSelection_ = false;
  const bool selected = !selection.empty();
  if (fakeComboBoxField) {
    // Ending the editing here must not write into the new selection.
    configuringField_ = true;
    fakeComboBoxField->setEditable(selected);
    fakeComboBoxField->setSelectable(selected);
    configuringField_ = false;
    fakeComboBoxField->setLayerBorderColor(selected ? editorControls::namedColor("BorderBlue")
                                                    : Color::systemGrayColor());
  }
  if (fakeComboBoxButtonBrick) fakeComboBoxButtonBrick->setEnabled(selected);
  configureApplyButton();
  // Values are requested even when the selection did not change, so a re-reported selection
  // refreshes the field.
  requestValues();
}

void IPTCLocationComponent::requestValues() {
  // The node list is a closure that reads the model's selection when called, giving an empty list
  // once the component is gone.
  const std::weak_ptr<IPTCLocationComponent> weak = weak_from_this();
  valuesRequests.replace(
      [weak] {
        const auto self = weak.lock();
        return self ? self->requireModel()->selectedNodes->value() : std::vector<std::shared_ptr<Node>>{};
      },
      exifToolsValueKey, exifToolsProposedValueKey,
      [weak](bool changed) {
        if (const auto self = weak.lock()) self->triggerInterfaceUpdate(changed);
      },
      [weak] {
        if (const auto self = weak.lock()) self->showWaiting();
      });
}

void IPTCLocationComponent::setPlaceholderIfNone(const std::string& placeholder) {
  // show clears the placeholder first, so this fills it only when no single proposal did: a
  // proposed "Oslo" stays in place of "Multiple Values".
  if (fakeComboBoxField && fakeComboBoxField->placeholderString().empty()) {
    fakeComboBoxField->setPlaceholderString(placeholder);
  }
}

void IPTCLocationComponent::setOnDiskValue(const std::string& value, bool updateInterfaceValue) {
  const std::string shown = locationFieldText::oneLine(value);
  // A field that showed what the files held follows them when they are read again.
  const bool follows = updateInterfaceValue || currentValueInInterface->value() == currentValueOnDisk->value();
  // follows is computed before this line changes the on-disk value: with field and disk both
  // "Oslo" and the files now reading "Bergen", the field becomes "Bergen"; a field holding a typed
  // "Osl" keeps it.
  currentValueOnDisk->setValue(shown);
  // What the user typed since the selection changed stays: the files' read brings only their value.
  if (follows && !typedForSelection_) currentValueInInterface->setValue(shown);
}

void IPTCLocationComponent::addSection(const std::string& header, const std::vector<std::string>& values) {
  // No values means no header; without a menu nothing is added.
  if (values.empty() || !fakeComboBoxButtonBrick || !fakeComboBoxButtonBrick->menu()) return;
  fakeComboBoxButtonBrick->menu()->addItem(std::make_shared<SectionHeaderMenuItem>(header, platform::ControlSize::small));
  for (const std::string& value : values) fakeComboBoxButtonBrick->addItem(value);
}

void IPTCLocationComponent::addAllCurrentValuesIfAnyAndDifferentFromOwnValue(const std::string& ownValue) {
  // Each file's value as the editor shows it: whole, on one line.
  std::vector<std::string> shown;
  const auto field = iptcLimit::fieldOf(exifToolsValueKey);
  // The store gives each file's value with its XMP copy; for a key that fieldOf does not know,
  // heldWhole is skipped and the value is used as it is.
  for (auto& [value, xmpCopy] : MetadataStorage::shared().getAllCurrentStringValues(
           exifToolsValueKey, field ? field->xmpCopyKey : std::string_view(), MetadataSource::exifTool)) {
    shown.push_back(locationFieldText::oneLine(field ? iptcLimit::heldWhole(*field, onOneLine(value), xmpCopy) : value));
  }
  // ownValue is the typed value from when show ran, so the menu does not offer what the field
  // showed then.
  addSection(platform::localized("From Other Items", "combo box section header title"),
             otherValues(std::move(shown), ownValue));
}

void IPTCLocationComponent::addAllProposedValuesIfAnyAndDifferentFromPlaceholder(const std::string& placeholder) {
  // Proposals are listed as stored, without flattening to one line.
  addSection(platform::localized("Proposed For Other Items", "combo box section header title"),
             otherValues(MetadataStorage::shared().getAllCurrentStringValues(exifToolsProposedValueKey,
                                                                             MetadataSource::exifTool),
                         placeholder));
}

void IPTCLocationComponent::addSectionsOfOtherItems() {
  // exchange clears each pending leave-out, so the sections go into this menu once; opening it
  // again before the next show adds nothing more.
  if (const auto placeholder = std::exchange(otherProposalsLeaveOut_, std::nullopt)) {
    addAllProposedValuesIfAnyAndDifferentFromPlaceholder(*placeholder);
  }
  if (const auto own = std::exchange(otherValuesLeaveOut_, std::nullopt)) addAllCurrentValuesIfAnyAndDifferentFromOwnValue(*own);
}

void IPTCLocationComponent::triggerInterfaceUpdate(bool updateInterfaceValue) {
  const auto currentRequest = valuesRequests.first();
  const auto proposedRequest = valuesRequests.second();
  // Nothing is shown until both requests exist.
  if (!currentRequest || !proposedRequest) return;
  // The first update after the editor's last write has ended shows what the files now hold.
  if (writes_.takeShowFiles()) {
    typedForSelection_ = false;
    updateInterfaceValue = true;
  }
  show(currentRequest->combinedDisplayStringWrapper(exifToolsValueKey),
       proposedRequest->combinedDisplayStringWrapper(exifToolsProposedValueKey), currentRequest->nodes(),
       updateInterfaceValue);
}

void IPTCLocationComponent::showWaiting() {
  // No nodes and an update of the typed value: the field empties unless typed in, and the waiting
  // placeholder is shown.
  show(CombinedValuesWrapper::Waiting{}, CombinedValuesWrapper::Waiting{}, {}, true);
}

void IPTCLocationComponent::show(const CombinedValuesWrapper& current, const CombinedValuesWrapper& proposed,
                                 const std::vector<std::shared_ptr<Node>>& nodes, bool updateInterfaceValue) {
  // A fresh menu for each update drops every old item, and the leave-outs are reset so no section
  // from an earlier update is added.
  if (fakeComboBoxButtonBrick) fakeComboBoxButtonBrick->setMenu(std::make_shared<platform::Menu>());
  otherProposalsLeaveOut_.reset();
  otherValuesLeaveOut_.reset();
  // Reads the placeholder when called, so each leave-out gets what its branch set: a single
  // proposal leaves itself out, the other cases the placeholder emptied below.
  const auto placeholder = [this] { return fakeComboBoxField ? fakeComboBoxField->placeholderString() : std::string(); };
  proposedValue->setValue("");
  if (fakeComboBoxField) fakeComboBoxField->setPlaceholderString("");

  const std::string proposedHeader = platform::localized("Proposed Values:", "combo box section header title");
  if (const auto* single = proposed.get<CombinedValuesWrapper::SingleValue>()) {
    if (fakeComboBoxField) fakeComboBoxField->setPlaceholderString(single->value);
    addSection(proposedHeader, {single->value});
    otherProposalsLeaveOut_ = placeholder();
  } else if (const auto* several = proposed.get<CombinedValuesWrapper::MultipleValues>()) {
    addSection(proposedHeader, several->values);
    otherProposalsLeaveOut_ = placeholder();
  } else if (proposed.get<CombinedValuesWrapper::NoValue>() != nullptr) {
    otherProposalsLeaveOut_ = placeholder();
  }

  if (const auto* single = current.get<CombinedValuesWrapper::SingleValue>()) {
    // With someMissing set the on-disk value is empty, as when the values differ; otherwise
    // valueHeldWhole may replace a cut IPTC value with its whole XMP copy.
    setOnDiskValue(single->someMissing ? "" : valueHeldWhole(single->value, nodes), updateInterfaceValue);
    otherValuesLeaveOut_ = typedValue();
  } else if (const auto* several = current.get<CombinedValuesWrapper::MultipleValues>()) {
    setOnDiskValue("", updateInterfaceValue);
    setPlaceholderIfNone(several->someMissing
                             ? platform::localized("Multiple Values (including blank fields)", "combo box placeholder text")
                             : platform::localized("Multiple Values", "combo box placeholder text"));
    otherValuesLeaveOut_ = typedValue();
  } else if (current.get<CombinedValuesWrapper::NoValue>() != nullptr) {
    otherValuesLeaveOut_ = typedValue();
    setOnDiskValue("", updateInterfaceValue);
    setPlaceholderIfNone(platform::localized("<none>", "combo box content"));
  } else {
    setOnDiskValue("", updateInterfaceValue);
    setPlaceholderIfNone(platform::localized("waiting...", "combo box content"));
  }
  configureApplyButton();
}

std::string IPTCLocationComponent::valueHeldWhole(const std::string& value,
                                                  const std::vector<std::shared_ptr<Node>>& nodes) const {
  const auto field = iptcLimit::fieldOf(exifToolsValueKey);
  // With no limit for the key, a value too short to be cut, or no nodes, the value stands.
  if (!field || !iptcLimit::mayBeCut(*field, value) || nodes.empty()) return value;
  std::optional<std::string> whole;
  for (const auto& node : nodes) {
    const std::string held = iptcLimit::heldWhole(
        *field, value,
        MetadataStorage::shared().getStringValue(node->absolutePath, field->xmpCopyKey, MetadataSource::exifTool));
    // Any node whose XMP copy does not extend the value, or extends it differently from an earlier
    // node, keeps the IPTC value. E.g. limit 32, a 31-byte value and three files whose XMP copies
    // are the same 40-byte text cut to it: that text is returned.
    if (held == value || (whole && held != *whole)) return value;
    whole = held;
  }
  // whole is set here: nodes is not empty, and each pass either returned or set it.
  return *whole;
}

void IPTCLocationComponent::changeTextColor() {
  if (!fakeComboBoxField) return;
  // Compares the one-line typed value, so a trailing space typed after "Oslo" against "Oslo" on
  // disk shows no uncommitted colour.
  fakeComboBoxField->setTextColor(typedValue() != currentValueOnDisk->value()
                                      ? editorControls::namedColor("UncommittedTextColor")
                                      : Color::labelColor());
}

void IPTCLocationComponent::configureApplyButton() {
  if (applyButton) {
    const std::string value = typedValue();
    // Until the selection's values arrive, the field, unless typed in since, may still hold what
    // was typed for the files before.
    const bool forSelection = valuesRequests.selectionShown() || typedForSelection_;
    // An empty writing_ compares unequal to any value. E.g. with a write of "Oslo" running, a
    // typed "Oslo" disables Apply; a typed "Bergen" enables it when files are selected, the values
    // shown are the selection's or were typed since, and it differs from disk.
    applyButton->setEnabled(writing_ != value && hasSelection() && forSelection && value != currentValueOnDisk->value());
  }
}

std::string IPTCLocationComponent::typedValue() const { return locationFieldText::oneLine(currentValueInInterface->value()); }

void IPTCLocationComponent::executeApplyButton() {
  const std::string value = typedValue();
  // The field shows what is written.
  currentValueInInterface->setValue(value);
  // writing_ is set only when the write was queued, so a write that was not queued leaves Apply
  // enabled.
  if (write(value, requireModel()->selectedNodes->value())) writing_ = value;
  configureApplyButton();
}

bool IPTCLocationComponent::write(const std::string& value, const std::vector<std::shared_ptr<Node>>& nodes,
                                  DirectTagWriter::Withdrawn withdrawn) {
  const auto model = requireModel();
  // The per-file closure yields the key and the value for every file, the second asks the model to
  // reassign the selection soon, and the third, holding the value and this write's token from
  // nextWrite, runs the end-of-write steps.
  const bool queued = DirectTagWriter::writeEachFile(
      nodes, [&](const std::string&) { return std::vector<std::string>{exifToolsValueKey, value}; },
      [model] { model->reassignSelectionSoon(); },
      [weak = weak_from_this(), value, write = writes_.nextWrite()] {
        const auto self = weak.lock();
        if (!self) return;
        if (self->writing_ == value) self->writing_.reset();  // a later write of another value keeps its own
        // The editor's last write has ended: unless the user typed since it began, the files'
        // values read again replace what is shown (a reset during the write showed files half written).
        if (self->writes_.ended(write)) self->requestValues();
        self->configureApplyButton();
      },
      withdrawn);
  // Only a queued write counts as started; editsWrittenFunction reports this count to the field.
  if (queued) writes_.started();
  return queued;
}

bool IPTCLocationComponent::holdsUnwrittenEdit() const {
  // All four must hold: typed for this selection, typed since the last write began, different from
  // disk, and not the value being written.
  const std::string value = typedValue();
  // A write that has begun took what was typed before it (a failed one said so in its alert).
  return typedForSelection_ && writes_.typedSinceLastBegan() && value != currentValueOnDisk->value() &&
         writing_ != value;
}

void IPTCLocationComponent::userChose(const std::string& value) {
  // The flags are set before setValue because its listeners call configureApplyButton, which reads
  // typedForSelection_.
  typedForSelection_ = true;
  writes_.typed();
  currentValueInInterface->setValue(value);
}

void IPTCLocationComponent::resetToValueOnDisk() {
  // Cleared before setValue for the same reason as in userChose; afterwards the typed value equals
  // the one on disk, so Apply disables and the colour resets.
  typedForSelection_ = false;
  currentValueInInterface->setValue(currentValueOnDisk->value());
}

}  // namespace pellora
