#pragma once
// The program's root object. While it is made it fills the application description, makes the
// menu facades, the model and the file-list engine, and lines up what happens when the
// application will finish launching (menu items, the main window, the reading tags, the engine)
// and when it will terminate (the sources forgotten, the info pane's state kept). It answers the
// quit request (later, while writes are pending), adds the files handed over at launch and
// carries the main menu's actions.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommonsHuskFacade.h"
#include "app/MacOSVersion.h"
#include "app/MainWindow.h"
#include "app/SmartAppDelegate.h"
#include "app/SoftwareUpdateHuskFacade.h"
#include "catalogue/FlatFileList.h"
#include "platform/ui/ActionResponder.h"

namespace pellora {

class DataModel;
class GPSCoordinateComponent;
class IPTCLocationComponent;
class MapDelegate;
class OutputEngine;
class WriteEngine;

class AppDelegate : public SmartAppDelegate, public platform::ActionResponder {
 public:
  // What the delegate works with outside itself; none: the program's own.
  struct Services {
    std::shared_ptr<WriteEngine> writeEngine;
    MacOSVersion::AfterDelay appearanceDelay;
    // What the application says of itself; none: the program's own, its addresses from the build.
    std::optional<AppDescription> description;
  };

  explicit AppDelegate(Services services = {});
  ~AppDelegate() override;

  // The delegate of the running application; a missing one is a programming error.
  static AppDelegate& shared();

  const std::vector<std::string> additionalWhiteList{"GeolocationCity", "GeolocationCountry", "GeolocationRegion",
                                                     "GeolocationSubregion", "GeolocationFeatureCode"};
  std::shared_ptr<MainWindow> mainWindow;
  const std::unique_ptr<MacOSVersion> macOSVersion;
  std::unique_ptr<SoftwareUpdateHuskFacade> softwareUpdateFacade;
  std::shared_ptr<DataModel> dataModel;
  std::unique_ptr<CommonsHuskFacade> commonsHuskFacade;
  std::shared_ptr<OutputEngine> outputEngine;
  std::shared_ptr<MapDelegate> mapViewDelegate;
  // The location editors, made with the model; the sidebar places their fragments.
  std::shared_ptr<GPSCoordinateComponent> gpsCoordinateComponent;
  std::shared_ptr<IPTCLocationComponent> sublocationComponent;
  std::shared_ptr<IPTCLocationComponent> cityComponent;
  std::shared_ptr<IPTCLocationComponent> regionComponent;
  std::shared_ptr<IPTCLocationComponent> countryComponent;

  void finishInitialization() override;

  platform::TerminateReply applicationShouldTerminate() override;
  bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }
  void openFiles(const std::vector<std::string>& paths) override;

  // The main menu's actions this delegate carries.
  bool respondsToAction(const std::string& selector) const override;
  void performAction(const std::string& selector) override;
  bool isActionChosen(const std::string& selector) const override;

  void reload();
  void showTroubleshooting();
  const std::shared_ptr<WriteEngine>& writeEngine() const { return services_.writeEngine; }

 private:
  void addAutomationProbes();
  void makeLocationEditors();
  void forgetSources();
  void hideHelpItemsWithoutAddress();
  void performWindowContentAction(const std::string& selector);
  void saveInfoPaneState();

  Services services_;
};

}  // namespace pellora
