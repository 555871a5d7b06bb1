#pragma once
// The pinned location at the foot of the parameter column: the current pin's name with the pin
// buttons, the pinned coordinate (decimal, DMS and DMM, with copy buttons) and the four location
// fields reverse geocoding proposed, each with a button applying it to the selected files.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "views/map/PinnedCoordinateBox.h"
#include "views/map/PinnedCoordinateDisplay.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewController.h"

namespace pellora {

class DataModel;
class FragmentWall;

class PinnedLocationPanel : public platform::ViewController, public PinnedCoordinateDisplay {
 public:
  // `centerMapOnCurrentPin` is the window's; the panel is built at once.
  PinnedLocationPanel(std::shared_ptr<DataModel> dataModel, std::function<void(bool)> centerMapOnCurrentPin,
                      double labelColumnEdge = 100, double fieldWidth = 192);

  std::shared_ptr<platform::Button> prevPinButton, nextPinButton, centerPinButton, deleteCurrentPinButton;
  std::shared_ptr<platform::Button> copyPinnedDMSButton, copyPinnedDMMButton;
  std::shared_ptr<PinnedCoordinateBox> pinnedLatitudeWall, pinnedLongitudeWall;
  // The panel itself (the controller's view), a fragment of the parameter column.
  std::shared_ptr<FragmentWall> fragment;

  // The control with this identifier, or null.
  platform::View* control(const std::string& identifier);

  void setCopyButtonsShown(bool shown) override;
  void redrawCoordinateBoxes() override;

 private:
  void build(double labelColumnEdge, double fieldWidth);
  // The steps of build(), top to bottom; a step answers the view that a later row hangs from.
  void buildPanel();
  platform::View& buildPinRow();
  platform::View& buildDivider(platform::View& pinLabel);
  platform::View& buildCoordinateBoxes(platform::View& divider, double labelColumnEdge, double fieldWidth);
  platform::View& buildCoordinateLines();
  void buildApplyGPSButton();
  void buildLocationRows(platform::View& gpsLabel, platform::View& dmmLine, double fieldWidth);

  void addControls(std::initializer_list<std::shared_ptr<platform::View>> controls);
  void layOut(const std::vector<platform::LayoutConstraintPtr>& constraints);
  void centerMap(bool switchToMap) const;

  const std::shared_ptr<DataModel> dataModel;
  const std::function<void(bool)> centerMapOnCurrentPin;
  // Gathered by the steps of build(), which activates them.
  std::vector<platform::LayoutConstraintPtr> constraints_;
};

}  // namespace pellora
