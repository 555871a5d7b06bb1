#pragma once
// The editor of the selected files' GPS coordinates: two framed fields (latitude, longitude) with
// sign and hemisphere squares, the typed position as DMS and DMM text with copy buttons, Apply
// (write every selected file at once), Return in the latitude field (queue the write), add a pin at
// the typed position, and reset to the values on disk (Escape in a field holding an edit not yet
// written does the same; a click on a button never ends a field's edit). The two fields are one
// coordinate: the pair is written when the keyboard leaves both, never on the way from one field
// to the other. Typed and pasted text are read by one rule, that of the DMS line. Typed values
// stick while the same selection is read again. When the selection changes, a pair typed for the
// files before is written into them, as leaving the fields writes it, and the fields show the new
// files' values unless the user has typed in them since the change. Once the editor's write has
// ended, it shows what the files hold, unless the user has typed since the write began. A field
// that shows what the files hold follows them whenever they are read again. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CombinedValuesWrapper.h"
#include "views/editors/ChainedValuesRequests.h"
#include "views/editors/EditorWrites.h"
#include "location/DirectTagWriter.h"
#include "platform/geo/LocationCoordinate2D.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayoutConstraint.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

class DataModel;
class FragmentWall;
class Node;
class PushButtonBrick;
class SmartTextField;
class Wall;
namespace platform {
class View;
}

class GPSCoordinateComponent : public std::enable_shared_from_this<GPSCoordinateComponent> {
 public:
  using StringVariable = std::shared_ptr<StraightReadWriteVariable<std::string>>;
  using ModelProvider = std::function<std::shared_ptr<DataModel>()>;
  // Starts the pin workflow at the coordinate (switching to the map); false when it cannot.
  using AddPinHook = std::function<bool(platform::LocationCoordinate2D coordinate)>;

  // The model is reached through `model` at every use; a missing one is a programming error.
  GPSCoordinateComponent(std::string label, std::string placeholderText, ModelProvider model);
  GPSCoordinateComponent(const GPSCoordinateComponent&) = delete;
  GPSCoordinateComponent& operator=(const GPSCoordinateComponent&) = delete;

  const StringVariable currentLatitudeInInterface;
  const StringVariable currentLongitudeInInterface;
  const StringVariable currentLatitudeOnDisk;
  const StringVariable currentLongitudeOnDisk;
  const StringVariable placeholderText;
  const StringVariable coordinateDMS;
  const StringVariable coordinateDMM;
  const StringVariable latitudeSign;
  const StringVariable latitudeRef;
  const StringVariable longitudeSign;
  const StringVariable longitudeRef;
  // What the status line tells of coordinates typed for the files moved on from that could not be
  // written, and why; empty once the user types again or moves on once more.
  const StringVariable notWrittenNote;
  const std::string label;
  const std::string latitudeExifKey = "GPSLatitude#";
  const std::string longitudeExifKey = "GPSLongitude#";
  const std::string latitudeRefExifKey = "GPSLatitudeRef";
  const std::string longitudeRefExifKey = "GPSLongitudeRef";
  static constexpr double labelInset = 100;
  static constexpr double fieldWidth = 192;
  static constexpr double parameterWidth = 400;

  std::shared_ptr<PushButtonBrick> applyButton;
  std::shared_ptr<PushButtonBrick> addFlagButton;
  std::shared_ptr<PushButtonBrick> resetButton;
  std::shared_ptr<SmartTextField> latitudeField;
  std::shared_ptr<SmartTextField> longitudeField;
  std::shared_ptr<Wall> latitudeWall;
  std::shared_ptr<Wall> longitudeWall;
  std::shared_ptr<FragmentWall> staticFragment;
  std::shared_ptr<PushButtonBrick> copyDMSButton;
  std::shared_ptr<PushButtonBrick> copyDMMButton;
  platform::Color indicatorBackgroundColor = platform::Color::gray(0.577);
  // The latitude's and then the longitude's combined values over the selection.
  ChainedValuesRequests valuesRequests;

  // Set by the main window; without it the add-pin button beeps.
  AddPinHook addPinHook;

  // The fragment (400 wide), built once; sets the control fields.
  std::shared_ptr<BuildDirective> buildStaticFragment();
  // Registers the listeners; once, after the fragment is built.
  void configureListeners();

  void executeApplyButton();
  void executeAddFlagButton();
  void resetToValuesOnDisk();
  // Escape in a field: an edit not yet written is discarded as reset does; false when there is none.
  bool discardEdit();
  void handleLatitudeReturn();
  void handleLongitudeReturn();
  // A change of a field's text, as typed or pasted: a pair is split over both fields as soon as it
  // reads, pasted whole or typed.
  void latitudeTyped(const std::string& text);
  void longitudeTyped(const std::string& text);

  void setInterfaceCoordinates(const std::string& latitude, const std::string& longitude);
  void setCurrentValueOnDiskTakingIntoAccountStickiness(const std::string& latitudeValue,
                                                        const std::string& longitudeValue, bool updateInterfaceValue);
  void triggerInterfaceUpdate(bool updateInterfaceValue);

  // Both typed values empty, or both readable and in range.
  bool isInputValid() const;
  // A typed value reads as other than the files' value (its form aside): what colours the fields,
  // enables Apply and is written on moving on.
  bool isModified() const;
  // The user typed values for the selection that differ from the files' and no write of this
  // editor is taking them: leaving the fields, or moving on to other files, writes them.
  bool holdsUnwrittenEdit() const;
  // Empty text, or only white space, becomes empty; a readable value in range becomes its normalized
  // decimal ("+48.858222"); anything else is kept as typed.
  static std::string normalizeCoordinateValue(const std::string& text, bool isLatitude);

 private:
  // The steps of buildStaticFragment(), top to bottom; a step answers the view that a later one hangs from.
  platform::View& buildLocationLabel();
  void buildCoordinateBoxes(platform::View& fieldLabel);
  platform::View& buildCoordinateLines();
  void buildButtons();
  void buildDivider(platform::View& dmmLabel);
  std::shared_ptr<Wall> makeCoordinateBox(const std::string& name, std::shared_ptr<SmartTextField>& field,
                                          const StringVariable& sign, const StringVariable& ref,
                                          void (GPSCoordinateComponent::*typed)(const std::string&),
                                          void (GPSCoordinateComponent::*returned)());
  std::function<void(const platform::Rect&)> makeGPSFieldBackgroundDrawingFunc(Wall& box);
  void layOut(const std::vector<platform::LayoutConstraintPtr>& constraints);

  void selectionChanged(const std::vector<std::shared_ptr<Node>>& selection);
  // New requests for the selection's coordinates; the update follows once they are read.
  void requestValues();
  // While the coordinates of a selection not shown yet are being read: the waiting state, empty and
  // no edit, in place of the coordinates of the files selected before.
  void showWaiting();
  // The combined coordinates: the on-disk values (and the typed ones when `updateInterfaceValue`)
  // and the placeholders.
  void show(const CombinedValuesWrapper& latitudeValues, const CombinedValuesWrapper& longitudeValues,
            bool updateInterfaceValue);
  void typed(const StringVariable& typedValue, const std::string& text);
  // Return in the field, or leaving it: its text becomes the typed value, a pair split, one value normalized.
  void commit(const std::shared_ptr<SmartTextField>& field, const StringVariable& typedValue, bool isLatitude);
  // While the field's editing ends: false when the keyboard goes on to the pair's other field (Tab
  // from the latitude, Shift+Tab from the longitude, a click in it).
  bool keyboardLeavesPair(const SmartTextField& field, const SmartTextField& other);
  bool applyParsedCoordinatePairIfPresent(const std::string& text);
  // A pair that a keystroke completed in the field of `typedValue`; false when the text reads as none.
  bool splitTypedPair(const StringVariable& typedValue, const std::string& text);
  // A second comma typed after a typed pair's: the pair typed so far, `longitudeText` at its end,
  // becomes one text again.
  void rejoinTypedPair(const std::string& longitudeText);
  // Gives the field of the pair the keyboard without ending the other's edit as a commit.
  void moveKeyboardWithinPair(const std::shared_ptr<SmartTextField>& field);
  void showTypedValuesInFields();
  void updateDisplayLabels();
  void configureApplyButton();
  void updateFieldAppearance();
  std::shared_ptr<DataModel> requireModel() const;
  // The typed latitude and longitude, normalized.
  std::pair<std::string, std::string> normalizedTypedTexts() const;
  // What a write of the coordinates calls once its last file has been read again; made just before
  // the write is queued.
  std::function<void()> writingFinished(std::pair<std::string, std::string> coordinates);
  // The write of the coordinates was queued.
  void writingStarted(std::pair<std::string, std::string> coordinates);
  // The direct write of the coordinate into the nodes, each read again after, `finished` after the
  // last; true when queued.
  bool writeCoordinate(platform::LocationCoordinate2D coordinate, const std::vector<std::shared_ptr<Node>>& nodes,
                       std::function<void()> finished,
                       DirectTagWriter::Withdrawn withdrawn = DirectTagWriter::Withdrawn::skipped);
  // Both typed values read and in range, neither empty: what the direct write and the pin take.
  std::optional<platform::LocationCoordinate2D> typedCoordinate() const;
  // Why the typed coordinates cannot be written; empty when they can.
  std::string whyNotWritable() const;

  const ModelProvider model_;
  bool hasSelection_ = false;
  // The user changed the field since the selection changed: the selection's read leaves it alone.
  bool latitudeTypedForSelection_ = false;
  bool longitudeTypedForSelection_ = false;
  // Set while the fields' editability changes, and while a typed pair moves the keyboard from the
  // latitude to the longitude; their end-of-editing callbacks are ignored then.
  bool configuringFields_ = false;
  // Set by Tab in the latitude field or Shift+Tab in the longitude field, whose end of editing
  // follows: the keyboard stays within the pair.
  bool movingWithinPair_ = false;
  // A pair typed key by key and split at its comma, while the keys go on in the longitude field:
  // the field typed in, the text up to the longitude, and what the other field held before.
  struct TypedSplit {
    bool intoLatitude = true;
    std::string pairStart;
    std::string otherBefore;
    bool otherTypedBefore = false;
  };
  std::optional<TypedSplit> typedSplit_;
  EditorWrites writes_;
  // The coordinates (normalized) that a write of this editor is taking: while they are what is
  // typed, Apply stays disabled, so that a click on Apply after leaving a field (which wrote them),
  // or Space on it, writes them no second time; other coordinates typed meanwhile may be applied.
  std::optional<std::pair<std::string, std::string>> writing_;
  // Gathered by the steps of buildStaticFragment(), which activates them.
  std::vector<platform::LayoutConstraintPtr> constraints_;
};

}  // namespace pellora
