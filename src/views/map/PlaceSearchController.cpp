/*
 * Drives the place search on the map from the search field's text and command keys. Each text
 * change goes to the local search completer, which calls back with proposals that fill a table in
 * a popover. The popover never takes the keyboard, so focus stays in the field. Return either
 * moves the map to coordinates typed into the field or runs a local search on the chosen proposal
 * and moves there. `goTo` ends both paths: it cancels pending proposals, closes the list and
 * clears the field. Callbacks from local searches reach the controller only through weak
 * references to `self_`, so one that answers after the controller is gone does nothing.
 */
#include "views/map/PlaceSearchController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "views/map/MapSearchField.h"
#include "views/map/PlaceSearchResultCell.h"
#include "location/LocationHelper.h"
#include "platform/core/Log.h"
#include "platform/geo/LocalSearch.h"
#include "platform/map/MapView.h"
#include "platform/ui/NonActivatingScrollView.h"
#include "platform/ui/NonActivatingTableView.h"
#include "platform/ui/TableColumn.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace pellora {
namespace {
using platform::LocationCoordinate2D;

// Five rows of this height fill `listMaximumHeight` exactly (5 × 44 = 220), which is where the
// five-row cap comes from.
constexpr double rowHeight = 44;
constexpr double listWidth = 300;
constexpr double listMaximumHeight = 220;
// Between the field and the list above it, as the popover leaves it.
constexpr double popoverGap = 2;
// The region a chosen place is shown with, in degrees each way.
constexpr double placeSpan = 0.01;

void debugLog(const std::string& line) { platform::debugLog("{Tovik} " + line); }

std::string pairText(double latitude, double longitude) {
  return std::to_string(latitude) + ", " + std::to_string(longitude);
}

// Strips ASCII whitespace from both ends, so "  12, 34 \n" becomes "12, 34". All-blank or empty
// text gives an empty string. Once a non-blank character exists, `find_last_not_of` cannot return
// npos.
std::string trimmed(const std::string& text) {
  constexpr const char* blank = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(blank);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// Both values read from the text, and a place on the earth; anything else is left to the proposals.
std::optional<LocationCoordinate2D> typedCoordinate(const std::string& text) {
  // Both parts must be present; text that yields only a latitude is treated as a place name.
  const auto parsed = LocationHelper::shared().parseCoordinateString(text);
  if (!parsed.latitude || !parsed.longitude) return std::nullopt;
  const double latitude = *parsed.latitude;
  const double longitude = *parsed.longitude;
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return std::nullopt;
  // The bounds are inclusive, so 90 and -180 are accepted while 90.5 is rejected.
  if (std::fabs(latitude) > 90 || std::fabs(longitude) > 180) return std::nullopt;
  return LocationCoordinate2D{latitude, longitude};
}
}  // namespace

// `self_` is allocated here and dies with the controller, so weak copies of it held by searches
// expire at destruction.
PlaceSearchController::PlaceSearchController(MapSearchField& mapSearchField, platform::MapView& mapView,
                                             platform::GeolocationService& service)
    : mapSearchField_(mapSearchField),
      mapView_(mapView),
      service_(service),
      searchCompleter_(service),
      self_(std::make_shared<PlaceSearchController*>(this)) {
  // The field reports its text changes and command keys to whichever controller is set here.
  mapSearchField_.searchController = this;
  searchCompleter_.setDelegate(this);
  searchCompleter_.setResultTypes(platform::LocalSearchCompleter::address |
                                  platform::LocalSearchCompleter::pointOfInterest);
}

PlaceSearchController::~PlaceSearchController() {
  // The field is cleared only if it still points here, so another controller that took it over
  // later is left alone.
  if (mapSearchField_.searchController == this) mapSearchField_.searchController = nullptr;
  searchCompleter_.setDelegate(nullptr);
  if (searchResultsPopover_) {
    searchResultsPopover_->close();
    if (searchResultsTableView_) {
      // The table is detached so it cannot call back into this controller while it is being
      // destroyed.
      searchResultsTableView_->setDataSource(nullptr);
      searchResultsTableView_->setDelegate(nullptr);
    }
  }
}

void PlaceSearchController::controlTextDidChange() {
  const std::string& text = mapSearchField_.stringValue();
  if (!text.empty()) {
    searchCompleter_.setQueryFragment(text);
    // The map's current region goes to the completer with every new fragment, so proposals follow
    // whatever the map shows at the time of typing.
    searchCompleter_.setRegion(mapView_.region());
    return;
  }
  // An answer still on its way belongs to text that is gone: it must not open the list again.
  searchCompleter_.cancel();
  closeSearchResultsPopover();
  searchResults_.clear();
}

bool PlaceSearchController::doCommand(platform::TextCommand command) {
  using platform::TextCommand;
  // The list counts as shown only when the popover is up and has proposals, which is also what
  // makes `moveSelection` safe to call.
  const bool listShown = searchResultsPopover_ && searchResultsPopover_->isShown() && !searchResults_.empty();
  switch (command) {
    case TextCommand::insertNewline:
      // Return is always consumed, even when it finds neither coordinates nor a proposal.
      performSearchSelection();
      return true;
    case TextCommand::moveDown:
    case TextCommand::moveUp:
      // When no list is shown, arrows return false and the field handles them as usual.
      if (!listShown) return false;
      moveSelection(command == TextCommand::moveDown ? 1 : -1);
      return true;
    case TextCommand::cancelOperation:
      closeSearchResultsPopover();
      // The proposals are kept after Escape; only the choice is dropped, so the next Return falls
      // back to the first proposal.
      selectedSearchResultIndex_ = -1;
      return true;
    case TextCommand::complete:
      // The proposals come as the user types; a request for completions opens nothing else.
      return true;
    default:
      return false;
  }
}

void PlaceSearchController::moveSelection(int step) {
  const int last = static_cast<int>(searchResults_.size()) - 1;
  // From no choice, either way chooses the first proposal.
  selectedSearchResultIndex_ = step > 0 ? std::min(selectedSearchResultIndex_ + 1, last)
                                        : std::max(selectedSearchResultIndex_ - 1, 0);
  // The row is selected without extending the existing selection, so at most one row stays
  // highlighted.
  searchResultsTableView_->selectRowIndexes({selectedSearchResultIndex_}, false);
  searchResultsTableView_->scrollRowToVisible(selectedSearchResultIndex_);
}

void PlaceSearchController::completerDidUpdateResults(platform::LocalSearchCompleter& completer) {
  searchResults_ = completer.results();
  // A new list invalidates any previous choice, and `deselectAll` below clears the matching
  // highlight in the table.
  selectedSearchResultIndex_ = -1;
  if (searchResults_.empty()) {
    closeSearchResultsPopover();
    return;
  }
  if (!searchResultsPopover_) setupSearchResultsPopover();
  searchResultsTableView_->reloadData();
  searchResultsTableView_->deselectAll();
  // The content size is set before showing or re-placing the popover, so it opens at the height
  // that fits the new list.
  searchResultsPopover_->setContentSize({listWidth, searchResultsListHeight()});
  if (!searchResultsPopover_->isShown()) {
    showSearchResultsPopover();
  } else {
    // Placed again at its new height; the keyboard stays where it is.
    searchResultsPopover_->show(mapSearchField_.bounds(), mapSearchField_, platform::RectEdge::maxY);
  }
}

// As many rows as there are proposals, as fit between the field and the window's top, and at
// most five; one row at least.
double PlaceSearchController::searchResultsListHeight() const {
  double room = listMaximumHeight;
  if (platform::Window* window = mapSearchField_.window(); window != nullptr && window->contentView() != nullptr) {
    // A null target view converts the field's bounds to window coordinates, so `maxY` can be
    // measured against the content view's height.
    const platform::Rect field = mapSearchField_.convertRectToView(mapSearchField_.bounds(), nullptr);
    room = std::min(room, window->contentView()->bounds().height() - field.maxY() - popoverGap);
  }
  // With the full 220 points free and three proposals, this gives min(3, 5) = 3 rows, a height of
  // 132. With 100 points free it gives floor(2.27) = 2 rows (88). If the room is negative, the row
  // count goes below zero and the line after it raises it to one row (44).
  const double rows = std::min(static_cast<double>(searchResults_.size()), std::floor(room / rowHeight));
  return rowHeight * std::max(rows, 1.0);
}

void PlaceSearchController::completerDidFailWithError(platform::LocalSearchCompleter&, const platform::SearchError&) {
  closeSearchResultsPopover();
}

int PlaceSearchController::numberOfRows(platform::TableView& table) {
  // Any other table is given zero rows.
  return &table == searchResultsTableView_.get() ? static_cast<int>(searchResults_.size()) : 0;
}

std::shared_ptr<platform::View> PlaceSearchController::viewFor(platform::TableView& table, const platform::TableColumn&,
                                                               int row) {
  // Rows from another table, or outside the current proposals, get no view.
  if (&table != searchResultsTableView_.get() || row < 0 || row >= static_cast<int>(searchResults_.size())) return nullptr;
  const auto& completion = searchResults_[static_cast<std::size_t>(row)];
  return std::make_shared<PlaceSearchResultCell>(completion.title, completion.subtitle);
}

void PlaceSearchController::setupSearchResultsPopover() {
  searchResultsTableView_ = std::make_shared<platform::NonActivatingTableView>();
  searchResultsTableView_->setIntercellSpacing({0, 0});
  searchResultsTableView_->setRowHeight(rowHeight);
  searchResultsTableView_->setBackgroundColor(platform::Color::controlBackgroundColor());
  auto column = std::make_shared<platform::TableColumn>("SearchResultColumn");
  column->setWidth(listWidth);
  searchResultsTableView_->addTableColumn(column);
  searchResultsTableView_->setDelegate(this);
  searchResultsTableView_->setDataSource(this);

  // Sized for each list of proposals as it comes (completerDidUpdateResults).
  const double height = searchResultsListHeight();
  auto scroll = std::make_shared<platform::NonActivatingScrollView>(platform::Rect(0, 0, listWidth, height));
  scroll->setDocumentView(searchResultsTableView_);
  // A scroller only while some proposals lie out of sight.
  scroll->setAutohidesScrollers(true);

  auto content = std::make_shared<platform::ViewController>();
  content->setView(scroll);
  searchResultsPopover_ = std::make_unique<platform::Popover>();
  searchResultsPopover_->setContentViewController(content);
  searchResultsPopover_->setContentSize({listWidth, height});
  searchResultsPopover_->setBehavior(platform::PopoverBehavior::semitransient);
  searchResultsPopover_->setAnimates(true);
  // Together with the non-activating table and scroll view, this keeps the window's key status and
  // the keyboard in the field.
  searchResultsPopover_->setActivates(false);
}

void PlaceSearchController::showSearchResultsPopover() {
  platform::Window* window = mapSearchField_.window();
  // The first responder is read before showing, since showing the popover may move it.
  platform::View* typingIn = window != nullptr ? window->firstResponder() : nullptr;
  searchResultsPopover_->show(mapSearchField_.bounds(), mapSearchField_, platform::RectEdge::maxY);
  if (window == nullptr) return;
  // The user goes on typing where they were.
  if (dynamic_cast<platform::TextField*>(typingIn) != nullptr) window->makeFirstResponder(typingIn);
  else window->makeFirstResponder(&mapSearchField_);
}

void PlaceSearchController::closeSearchResultsPopover() {
  if (searchResultsPopover_) searchResultsPopover_->close();
}

void PlaceSearchController::performSearchSelection() {
  // Coordinates take precedence over proposals: if the trimmed text parses as a valid pair, the
  // list is ignored.
  const std::string text = trimmed(mapSearchField_.stringValue());
  if (!text.empty()) {
    if (const auto coordinate = typedCoordinate(text)) {
      debugLog("Valid coordinates detected in search: " + pairText(coordinate->latitude, coordinate->longitude));
      navigateToCoordinates(coordinate->latitude, coordinate->longitude);
      selectedSearchResultIndex_ = -1;
      return;
    }
  }
  // No choice (-1) means the first proposal. The size check below also covers an empty list, where
  // nothing happens apart from the log line.
  const int index = std::max(selectedSearchResultIndex_, 0);
  if (index < static_cast<int>(searchResults_.size())) {
    performSearchForResult(searchResults_[static_cast<std::size_t>(index)]);
    selectedSearchResultIndex_ = -1;
    return;
  }
  debugLog("No search results and no valid coordinates");
}

void PlaceSearchController::navigateToCoordinates(double latitude, double longitude) {
  debugLog("Navigating to coordinates: " + pairText(latitude, longitude));
  goTo({latitude, longitude});
}

void PlaceSearchController::performSearchForResult(const platform::LocalSearchCompletion& completion) {
  platform::LocalSearch search(platform::LocalSearchRequest(completion), service_);
  // The callback holds only a weak reference, so an answer arriving after the controller is
  // destroyed returns at the lock below.
  search.start([self = std::weak_ptr(self_)](const std::optional<platform::LocalSearchResponse>& response,
                                             const std::optional<platform::SearchError>& error) {
    const auto controller = self.lock();
    if (!controller) return;
    // Only the first map item of the response is used. A response with no items and no error is
    // ignored silently.
    if (response && !response->mapItems.empty()) {
      (*controller)->goTo(response->mapItems.front().coordinate);
    } else if (error) {
      platform::debugLog("Search error: " + error->localizedDescription);
    }
  });
}

void PlaceSearchController::goTo(LocationCoordinate2D coordinate) {
  // The region is 0.01 degrees each way around the place, and the map animates to it.
  mapView_.setRegion({coordinate, {placeSpan, placeSpan}}, true);
  // The place is reached: proposals still on their way are for text that is no longer there.
  searchCompleter_.cancel();
  closeSearchResultsPopover();
  mapSearchField_.setStringValue("");
}

}  // namespace pellora
