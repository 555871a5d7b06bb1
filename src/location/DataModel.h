#pragma once
// The one model of user-facing state, made wholly of reactive variables: the selection, the
// coordinate texts of the selection and of the current pin, the pins, the scanning switches, the
// output options, the sort orders and the info-pane and preview settings. Stored settings live in
// the standard user defaults under fixed keys; the rest starts afresh at every launch. Used on the
// main thread; assignments call listeners synchronously on the assigning thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/SortMode.h"
#include "location/DataModelSnapshot.h"
#include "location/OutputFormatIndexEnum.h"
#include "location/Pin.h"
#include "location/PreviewTab.h"
#include "location/SelectionUpkeep.h"
#include "location/SelectionVariable.h"
#include "location/StepperMode.h"
#include "toolkit/variables/CombinedVariable.h"
#include "toolkit/variables/RawRepresentableUserDefaultsVariable.h"
#include "toolkit/variables/StraightReadWriteVariable.h"
#include "toolkit/variables/StraightVariable.h"
#include "toolkit/variables/UserDefaultsVariable.h"

namespace pellora {

class Node;

class DataModel {
 public:
  template <typename T>
  using InMemory = std::shared_ptr<StraightReadWriteVariable<T>>;
  template <typename T>
  using Stored = std::shared_ptr<UserDefaultsVariable<T>>;
  using PreviewTabIndexVariable = CombinedVariable<std::int64_t, UserDefaultsVariable<std::int64_t>, StraightVariable<bool>>;

  // The keys of the stored lists; the sources have no default, the columns "name", "absolute_path".
  static constexpr const char* sourceListStorageKey = "Sources";
  static constexpr const char* columnListStorageKey = "Columns";

  // Registers the stored settings' defaults and starts observing their keys.
  DataModel();
  DataModel(const DataModel&) = delete;
  DataModel& operator=(const DataModel&) = delete;

  // Selection and its coordinate texts.
  const InMemory<StepperMode> stepperMode;
  const InMemory<std::string> stepperLabel;
  const std::shared_ptr<SelectionVariable> selectedNodes;
  const InMemory<std::vector<std::string>> previewFilePaths;
  const InMemory<std::string> longitudeString;
  const InMemory<std::string> latitudeString;
  const InMemory<std::string> coordinateDMS;
  const InMemory<std::string> coordinateDMM;
  const InMemory<std::string> latitudeSign;
  const InMemory<std::string> latitudeRef;
  const InMemory<std::string> longitudeSign;
  const InMemory<std::string> longitudeRef;

  // The current pin's texts.
  const InMemory<std::string> pinnedLongitudeString;
  const InMemory<std::string> pinnedLatitudeString;
  const InMemory<std::string> pinnedCoordinateDMS;
  const InMemory<std::string> pinnedCoordinateDMM;
  const InMemory<std::string> pinnedLatitudeSign;
  const InMemory<std::string> pinnedLatitudeRef;
  const InMemory<std::string> pinnedLongitudeSign;
  const InMemory<std::string> pinnedLongitudeRef;
  const InMemory<std::string> pinnedSublocationName;
  const InMemory<std::string> pinnedLocationCity;
  const InMemory<std::string> pinnedLocationRegion;
  const InMemory<std::string> pinnedLocationCountry;

  // The dropped pins, in creation order, and which one is current (-1 for none).
  const InMemory<std::vector<Pin>> pins;
  const InMemory<std::int64_t> currentPinIndex;
  const InMemory<std::string> currentPinName;
  const InMemory<bool> hasPins;

  // Scanning switches.
  const Stored<bool> processFiles;
  const Stored<bool> processFolders;
  const Stored<bool> processSubFolders;  // kept under "prodcessSubfolders", as stored files have it

  // Output format, sort orders and output options.
  const std::shared_ptr<RawRepresentableUserDefaultsVariable<OutputFormatIndexEnum>> outputFormat;
  const InMemory<SortMode> firstSortMode;
  const InMemory<SortMode> secondSortMode;
  const Stored<std::int64_t> includeColumnTitlesMode;
  const Stored<bool> quoteStrings;
  const Stored<std::int64_t> boolValuesMode;
  const Stored<std::int64_t> nullValuesMode;
  const Stored<std::int64_t> dateFormatMode;
  const Stored<std::int64_t> multiLineMode;
  const Stored<std::int64_t> linebreaksMode;
  const Stored<std::int64_t> encodingMode;
  const Stored<std::int64_t> htmlIndentationMode;
  const Stored<std::int64_t> htmlColumnIdHeaderMode;
  const Stored<std::int64_t> htmlColumnClassMode;
  const Stored<std::int64_t> jsonIndentationMode;
  const Stored<std::int64_t> jsonDateFormatMode;

  // Info pane and preview.
  const Stored<std::int64_t> infoPaneCategory;
  const Stored<double> infoPaneHeight;
  const Stored<bool> infoPaneIsCollapsed;
  const std::shared_ptr<StraightVariable<bool>> showTagTableView;
  const Stored<std::int64_t> previewMode;  // 0 items, 1 map, 2 vertical, 3 combined horizontal
  const std::shared_ptr<StraightVariable<bool>> waitingForData;
  // 0 (wait) while data is awaited, else previewMode + 1; a stored previewMode naming no tab counts as 0.
  const std::shared_ptr<PreviewTabIndexVariable> previewTabIndex;

  // The output settings, sort orders, sources and columns as they are now.
  DataModelSnapshot createSnapshot() const;

  // Pin stepping: each leaves the current pin's texts showing the new current pin.
  void selectNextPin();
  void selectPreviousPin();
  void deleteCurrentPin();
  // Shows the current pin's name, position and fields, or "No Pin" and empty texts without one.
  void updateCurrentPinDisplay();

  static std::int64_t previewTabIndexFor(std::int64_t previewMode, bool waitingForData);

  // Whether a file is selected, by its absolute path: one look-up, however many files are selected.
  bool isSelected(const Node& node) const { return selectedNodes->holds(node); }
  // After a file is written: assigns the selection its own value so that every view of it reads the
  // written values, soon; the files of a burst of writes share the assignments (SelectionUpkeep).
  void reassignSelectionSoon() const { selectionUpkeep_->reassignSoon(); }
  // How many assignments reassignSelectionSoon() has made.
  std::size_t selectionReassignmentCount() const { return selectionUpkeep_->reassignmentCount(); }

 private:
  const std::shared_ptr<SelectionUpkeep> selectionUpkeep_;
};

}  // namespace pellora
