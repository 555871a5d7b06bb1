/*
 * Builds the model's reactive variables, with in-memory ones starting fresh and stored ones bound
 * to user-defaults keys, and registers the default column list. It derives the preview tab from
 * the preview mode and the waiting flag, copies the output settings into snapshots, and steps
 * through pins. Each pin operation first settles `pins` and `currentPinIndex`, then calls
 * updateCurrentPinDisplay so that the pinned texts and the name follow the new current pin.
 */
#include "location/DataModel.h"

#include <utility>

#include "catalogue/CoordinateText.h"
#include "platform/core/UserDefaults.h"
#include "toolkit/variables/DefaultsCast.h"

namespace pellora {

namespace {

// A variable held only for this run of the program, starting at `initialValue`.
template <typename T>
std::shared_ptr<StraightReadWriteVariable<T>> inMemory(T initialValue) {
  return std::make_shared<StraightReadWriteVariable<T>>(std::move(initialValue));
}

// A variable bound to the user-defaults entry under `key`, for settings that outlast a launch.
template <typename T>
std::shared_ptr<UserDefaultsVariable<T>> stored(const char* key, T initialValue) {
  return UserDefaultsVariable<T>::make(key, std::move(initialValue));
}

// A stored list of strings; anything else under the key reads as empty.
std::vector<std::string> storedStringList(const char* key) {
  // A key with no stored list yields an empty vector through value_or, so a snapshot never lacks a
  // list.
  return platform::UserDefaults::standard().stringList(key).value_or(std::vector<std::string>{});
}

// Both the initial current pin name and the name shown whenever no pin is current.
const char* const noPinName = "No Pin";

}  // namespace

// Members are built in their declaration order. `previewTabIndex` reads `previewMode` and
// `waitingForData`, and `selectionUpkeep_` reads `selectedNodes`, so those must stay declared
// before them, or these initialisers would receive null pointers.
DataModel::DataModel()
    : stepperMode(inMemory(StepperMode::inactive)),
      stepperLabel(inMemory<std::string>("Whatever")),
      selectedNodes(std::make_shared<SelectionVariable>()),
      previewFilePaths(inMemory(std::vector<std::string>{})),
      longitudeString(inMemory<std::string>("")),
      latitudeString(inMemory<std::string>("")),
      coordinateDMS(inMemory<std::string>("")),
      coordinateDMM(inMemory<std::string>("")),
      latitudeSign(inMemory<std::string>("")),
      latitudeRef(inMemory<std::string>("")),
      longitudeSign(inMemory<std::string>("")),
      longitudeRef(inMemory<std::string>("")),
      pinnedLongitudeString(inMemory<std::string>("")),
      pinnedLatitudeString(inMemory<std::string>("")),
      pinnedCoordinateDMS(inMemory<std::string>("")),
      pinnedCoordinateDMM(inMemory<std::string>("")),
      pinnedLatitudeSign(inMemory<std::string>("")),
      pinnedLatitudeRef(inMemory<std::string>("")),
      pinnedLongitudeSign(inMemory<std::string>("")),
      pinnedLongitudeRef(inMemory<std::string>("")),
      pinnedSublocationName(inMemory<std::string>("")),
      pinnedLocationCity(inMemory<std::string>("")),
      pinnedLocationRegion(inMemory<std::string>("")),
      pinnedLocationCountry(inMemory<std::string>("")),
      pins(inMemory(std::vector<Pin>{})),
      currentPinIndex(inMemory<std::int64_t>(-1)),
      currentPinName(inMemory<std::string>(noPinName)),
      hasPins(inMemory(false)),
      processFiles(stored("processFiles", true)),
      processFolders(stored("processFolders", true)),
      processSubFolders(stored("prodcessSubfolders", false)),
      outputFormat(RawRepresentableUserDefaultsVariable<OutputFormatIndexEnum>::make("outputFormat",
                                                                                     OutputFormatIndexEnum::CSV)),
      firstSortMode(inMemory(SortMode::nameAndSequenceAscending)),
      secondSortMode(inMemory(SortMode::nameAndSequenceAscending)),
      includeColumnTitlesMode(stored<std::int64_t>("includeColumnTitlesMode", 0)),
      quoteStrings(stored("quoteStrings", true)),
      boolValuesMode(stored<std::int64_t>("boolValuesMode", 0)),
      nullValuesMode(stored<std::int64_t>("nullValuesMode", 0)),
      dateFormatMode(stored<std::int64_t>("dateFormatMode", 0)),
      multiLineMode(stored<std::int64_t>("multiLineMode", 0)),
      linebreaksMode(stored<std::int64_t>("linebreaksMode", 0)),
      encodingMode(stored<std::int64_t>("encodingMode", 0)),
      htmlIndentationMode(stored<std::int64_t>("htmlIndentationMode", 1)),
      htmlColumnIdHeaderMode(stored<std::int64_t>("htmlColumnIdHeaderMode", 0)),
      htmlColumnClassMode(stored<std::int64_t>("htmlColumnClassMode", 0)),
      jsonIndentationMode(stored<std::int64_t>("jsonIndentationMode", 1)),
      jsonDateFormatMode(stored<std::int64_t>("jsonDateFormatMode", 1)),
      infoPaneCategory(stored<std::int64_t>("infoPaneCategory", 0)),
      infoPaneHeight(stored("infoPaneHeight", 200.0)),
      infoPaneIsCollapsed(stored("infoPaneIsCollapsed", false)),
      showTagTableView(std::make_shared<StraightVariable<bool>>(false)),
      previewMode(stored<std::int64_t>("previewMode", 0)),
      waitingForData(std::make_shared<StraightVariable<bool>>(true)),
      previewTabIndex(std::make_shared<PreviewTabIndexVariable>(
          previewMode, waitingForData,
          [](const UserDefaultsVariable<std::int64_t>& mode, const StraightVariable<bool>& waiting) {
            // Recomputed from both inputs: for example, mode 2 with no data awaited gives tab 3.
            return previewTabIndexFor(mode.value(), waiting.value());
          })),
      selectionUpkeep_(SelectionUpkeep::make(selectedNodes)) {
  // Supplies "name" and "absolute_path" while nothing is stored under the column key. The source
  // key gets no default, so a snapshot's sources stay empty until some are stored.
  platform::UserDefaults::standard().registerDefaults(
      {{columnListStorageKey, DefaultsCast<std::vector<std::string>>::bridge({"name", "absolute_path"})}});
}

// Waiting wins over any mode: while data is awaited the wait tab is chosen whatever previewMode
// holds. Otherwise, mode 1 gives 2.
std::int64_t DataModel::previewTabIndexFor(std::int64_t previewMode, bool waitingForData) {
  if (waitingForData) return rawValue(PreviewTab::wait);
  // A stored mode outside 0...3 names no tab; it shows the items rather than overflowing.
  const std::int64_t mode = previewMode >= 0 && previewMode <= 3 ? previewMode : 0;
  return mode + 1;
}

// Each value is read once here, so a later change to the model does not alter a snapshot already
// taken. The two lists come straight from user defaults, not through variables.
DataModelSnapshot DataModel::createSnapshot() const {
  DataModelSnapshot snapshot;
  snapshot.outputFormat = outputFormat->value();
  snapshot.firstSortMode = firstSortMode->value();
  snapshot.secondSortMode = secondSortMode->value();
  snapshot.quoteStrings = quoteStrings->value();
  snapshot.includeColumnTitlesMode = includeColumnTitlesMode->value();
  snapshot.boolValuesMode = boolValuesMode->value();
  snapshot.nullValuesMode = nullValuesMode->value();
  snapshot.dateFormatMode = dateFormatMode->value();
  snapshot.multiLineMode = multiLineMode->value();
  snapshot.linebreaksMode = linebreaksMode->value();
  snapshot.encodingMode = encodingMode->value();
  snapshot.htmlIndentationMode = htmlIndentationMode->value();
  snapshot.htmlColumnIdHeaderMode = htmlColumnIdHeaderMode->value();
  snapshot.htmlColumnClassMode = htmlColumnClassMode->value();
  snapshot.jsonIndentationMode = jsonIndentationMode->value();
  snapshot.jsonDateFormatMode = jsonDateFormatMode->value();
  snapshot.sourceList = storedStringList(sourceListStorageKey);
  snapshot.columnList = storedStringList(columnListStorageKey);
  return snapshot;
}

// Does nothing without pins. With no current pin (-1) it starts at 0, and otherwise it wraps
// around: with 3 pins, index 2 goes to 0.
void DataModel::selectNextPin() {
  const auto count = static_cast<std::int64_t>(pins->value().size());
  if (count == 0) return;
  const std::int64_t index = currentPinIndex->value();
  currentPinIndex->setValue(index < 0 ? 0 : (index + 1) % count);
  updateCurrentPinDisplay();
}

// Does nothing without pins. Index 0 or -1 goes to the last pin: with 3 pins, 0 becomes 2.
void DataModel::selectPreviousPin() {
  const auto count = static_cast<std::int64_t>(pins->value().size());
  if (count == 0) return;
  const std::int64_t index = currentPinIndex->value();
  currentPinIndex->setValue(index <= 0 ? count - 1 : index - 1);
  updateCurrentPinDisplay();
}

// Works on a copy of the pins, and with no valid current index it changes nothing.
void DataModel::deleteCurrentPin() {
  auto remaining = pins->value();
  const std::int64_t index = currentPinIndex->value();
  if (index < 0 || index >= static_cast<std::int64_t>(remaining.size())) return;
  remaining.erase(remaining.begin() + index);
  const auto count = static_cast<std::int64_t>(remaining.size());
  pins->setValue(std::move(remaining));
  // `hasPins` mirrors whether any pin remains.
  hasPins->setValue(count > 0);
  // The index is adjusted only when it would point past the end. Deleting index 2 of 3 leaves
  // index 1. Deleting index 0 of 3 keeps index 0, which now names the former second pin.
  if (count == 0) {
    currentPinIndex->setValue(-1);
  } else if (index >= count) {
    currentPinIndex->setValue(count - 1);
  }
  updateCurrentPinDisplay();
}

void DataModel::updateCurrentPinDisplay() {
  // Copied by value, so `pin` stays valid even if a listener run by one of the setters below
  // replaces `pins`.
  const auto current = pins->value();
  const std::int64_t index = currentPinIndex->value();
  if (index >= 0 && index < static_cast<std::int64_t>(current.size())) {
    const Pin& pin = current[static_cast<std::size_t>(index)];
    currentPinName->setValue(pin.name);
    // As precise as the editors show coordinates.
    pinnedLatitudeString->setValue(normalizedCoordinateText(pin.latitude));
    pinnedLongitudeString->setValue(normalizedCoordinateText(pin.longitude));
    pinnedSublocationName->setValue(pin.sublocation);
    pinnedLocationCity->setValue(pin.city);
    pinnedLocationRegion->setValue(pin.region);
    pinnedLocationCountry->setValue(pin.country);
    return;
  }
  // Reached for index -1 or any index past the end. The name reverts and the six texts shown for a
  // pin are emptied, so the apply actions find empty texts.
  currentPinName->setValue(noPinName);
  for (const auto& text : {pinnedLatitudeString, pinnedLongitudeString, pinnedSublocationName, pinnedLocationCity,
                           pinnedLocationRegion, pinnedLocationCountry}) {
    text->setValue("");
  }
}

}  // namespace pellora
