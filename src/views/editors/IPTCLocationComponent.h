#pragma once
// The editor of one IPTC location field (sub-location, city, province or country) of the selected
// files: shows the value they share, takes a typed value or one picked from a menu of proposals
// (values derived from each file's position, and values other files carry), writes it with Apply
// or Return, and resets it to the value on disk (as Escape in the field does to a value not yet
// written). Typed values stick while the same selection is read again. When the selection
// changes, an edit typed for the files before is written into them, as leaving the field writes
// it, and the field shows the new files' value unless the user has typed in it since the change.
// Once the editor's write has ended, it shows what the files hold, unless the user has typed since
// the write began; a field that shows what the files hold follows them whenever they are read
// again. A value longer than IPTC takes is held whole by the XMP copy, of which the IPTC copy
// keeps the start: the editor shows it whole. The field holds one line (LocationFieldText): that
// is what it shows of the files, of a paste, and what it writes. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CombinedValuesWrapper.h"
#include "views/editors/ChainedValuesRequests.h"
#include "views/editors/EditorWrites.h"
#include "location/DirectTagWriter.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

class DataModel;
class FakeComboBoxButtonBrick;
class FragmentWall;
class Node;
class PushButtonBrick;
class SmartTextField;

class IPTCLocationComponent : public std::enable_shared_from_this<IPTCLocationComponent> {
 public:
  using StringVariable = std::shared_ptr<StraightReadWriteVariable<std::string>>;
  using ModelProvider = std::function<std::shared_ptr<DataModel>()>;

  // `locationName` is an example value, shown until the first update.
  IPTCLocationComponent(const std::string& locationName, std::string placeholderText, std::string label,
                        std::string exifToolsValueKey, std::string exifToolsProposedValueKey, ModelProvider model);
  IPTCLocationComponent(const IPTCLocationComponent&) = delete;
  IPTCLocationComponent& operator=(const IPTCLocationComponent&) = delete;

  const StringVariable currentValueInInterface;
  const StringVariable currentValueOnDisk;
  const StringVariable proposedValue;
  const StringVariable placeHolderText;
  const std::string label;
  const std::string exifToolsValueKey;
  const std::string exifToolsProposedValueKey;
  // The current and then the proposed combined values over the selection.
  ChainedValuesRequests valuesRequests;
  static constexpr double labelInset = 100;
  static constexpr double comboBoxWidth = 192;
  static constexpr double parameterWidth = 400;
  std::shared_ptr<PushButtonBrick> applyButton;
  std::shared_ptr<PushButtonBrick> resetButton;
  std::shared_ptr<SmartTextField> fakeComboBoxField;
  std::shared_ptr<FakeComboBoxButtonBrick> fakeComboBoxButtonBrick;
  std::shared_ptr<FragmentWall> staticFragment;

  std::shared_ptr<BuildDirective> buildStaticFragment();
  void configureListeners();
  void executeApplyButton();
  void triggerInterfaceUpdate(bool updateInterfaceValue);
  // The typed value becomes the on-disk value.
  void resetToValueOnDisk();
  // The user typed (or picked) a value for the selection that differs from the files' and no
  // write of this editor is taking: leaving the field, or moving on to other files, writes it.
  bool holdsUnwrittenEdit() const;

 private:
  void selectionChanged(const std::vector<std::shared_ptr<Node>>& selection);
  // New requests for the selection's values; the update follows once they are read.
  void requestValues();
  // While the values of a selection not shown yet are being read: the waiting state, empty and no
  // edit, in place of the value of the files selected before.
  void showWaiting();
  // The combined values over the nodes: the on-disk value (and the typed one when
  // `updateInterfaceValue`), the placeholder and the proposals.
  void show(const CombinedValuesWrapper& current, const CombinedValuesWrapper& proposed,
            const std::vector<std::shared_ptr<Node>>& nodes, bool updateInterfaceValue);
  // The value every one of the nodes holds: `value`, their IPTC copy, or the longer XMP copy that
  // each IPTC copy is cut from at IPTC's limit.
  std::string valueHeldWhole(const std::string& value, const std::vector<std::shared_ptr<Node>>& nodes) const;
  // What the field holds as the field's value: its text on one line.
  std::string typedValue() const;
  // A value typed in the field or picked from the menu.
  void userChose(const std::string& value);
  // Writes the value into the nodes, each read again after; true when queued.
  bool write(const std::string& value, const std::vector<std::shared_ptr<Node>>& nodes,
             DirectTagWriter::Withdrawn withdrawn = DirectTagWriter::Withdrawn::skipped);
  void setOnDiskValue(const std::string& value, bool updateInterfaceValue);
  void setPlaceholderIfNone(const std::string& placeholder);
  void addSection(const std::string& header, const std::vector<std::string>& values);
  // The sections of every listed file's values, which go over the whole store: added to the menu
  // when it opens, not with each update, each leaving out the value it was given then.
  void addAllCurrentValuesIfAnyAndDifferentFromOwnValue(const std::string& ownValue);
  void addAllProposedValuesIfAnyAndDifferentFromPlaceholder(const std::string& placeholder);
  void addSectionsOfOtherItems();
  void changeTextColor();
  void configureApplyButton();
  bool hasSelection() const;
  std::shared_ptr<DataModel> requireModel() const;

  const ModelProvider model_;
  // Set while the field's editability changes; its end-of-editing callbacks are ignored then.
  bool configuringField_ = false;
  // The user changed the value since the selection changed: the selection's read leaves it alone.
  bool typedForSelection_ = false;
  // The value that a write of this editor is taking: while it is what is typed, Apply stays
  // disabled, so that a click on Apply after leaving the field (which wrote it), or Space on it,
  // writes it no second time; another value typed meanwhile may be applied.
  std::optional<std::string> writing_;
  EditorWrites writes_;
  // What the menu's sections of other items leave out, until the menu opens; none: no such section.
  std::optional<std::string> otherProposalsLeaveOut_;
  std::optional<std::string> otherValuesLeaveOut_;
};

}  // namespace pellora
