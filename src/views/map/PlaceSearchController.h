#pragma once
// The place search on the map: what the user types into the map's search field goes to the place
// completer, whose proposals show in a list in a popover above the field that never takes the
// keyboard (as tall as its proposals, up to five rows, as far as there is room above the field),
// so the user goes on typing and steers the list with Down, Up, Return and Escape.
// Return goes to the coordinates typed (in any form the location helper reads), else to the chosen
// proposal (the first when none is chosen), found through a local search. Either only moves the
// map, to a small region around the place; nothing else changes. Main thread only.
#include <memory>
#include <vector>

#include "platform/geo/GeolocationService.h"
#include "platform/geo/LocalSearchCompleter.h"
#include "platform/geo/LocalSearchCompleterDelegate.h"
#include "platform/geo/LocalSearchCompletion.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace pellora {
namespace platform {
class MapView;
}
class MapSearchField;

class PlaceSearchController : public platform::LocalSearchCompleterDelegate,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
 public:
  // Takes the field over (it must not be another controller's); both views must outlive the controller.
  PlaceSearchController(MapSearchField& mapSearchField, platform::MapView& mapView,
                        platform::GeolocationService& service = platform::GeolocationService::shared());
  ~PlaceSearchController() override;
  PlaceSearchController(const PlaceSearchController&) = delete;
  PlaceSearchController& operator=(const PlaceSearchController&) = delete;

  // From the field: the user changed its text.
  void controlTextDidChange();
  // From the field: a command key; true when it is dealt with here.
  bool doCommand(platform::TextCommand command);

  void completerDidUpdateResults(platform::LocalSearchCompleter& completer) override;
  void completerDidFailWithError(platform::LocalSearchCompleter& completer, const platform::SearchError& error) override;
  int numberOfRows(platform::TableView& table) override;
  std::shared_ptr<platform::View> viewFor(platform::TableView& table, const platform::TableColumn& column, int row) override;

  // Return: the coordinates typed, else the chosen (or first) proposal.
  void performSearchSelection();
  void performSearchForResult(const platform::LocalSearchCompletion& completion);
  void navigateToCoordinates(double latitude, double longitude);

  const std::vector<platform::LocalSearchCompletion>& searchResults() const { return searchResults_; }
  int selectedSearchResultIndex() const { return selectedSearchResultIndex_; }
  platform::LocalSearchCompleter& searchCompleter() { return searchCompleter_; }
  // Null until the first proposals arrive.
  platform::Popover* searchResultsPopover() const { return searchResultsPopover_.get(); }
  platform::TableView* searchResultsTableView() const { return searchResultsTableView_.get(); }

 private:
  void setupSearchResultsPopover();
  double searchResultsListHeight() const;
  void showSearchResultsPopover();
  void closeSearchResultsPopover();
  void moveSelection(int step);
  void goTo(platform::LocationCoordinate2D coordinate);

  MapSearchField& mapSearchField_;
  platform::MapView& mapView_;
  platform::GeolocationService& service_;
  platform::LocalSearchCompleter searchCompleter_;
  std::unique_ptr<platform::Popover> searchResultsPopover_;
  std::shared_ptr<platform::TableView> searchResultsTableView_;
  std::vector<platform::LocalSearchCompletion> searchResults_;
  int selectedSearchResultIndex_ = -1;
  // Local searches find the controller through weak references to this, which go with it.
  std::shared_ptr<PlaceSearchController*> self_;
};

}  // namespace pellora
