/*
 * Each text change reaches the base class first and then the controller. An end of editing other
 * than Tab or Shift+Tab, such as Return, is not passed on. doCommand reports false while no
 * controller is set.
 */
#include "views/map/MapSearchField.h"

#include "views/map/PlaceSearchController.h"

namespace pellora {

void MapSearchField::textDidChange() {
  SearchField::textDidChange();
  if (searchController != nullptr) searchController->controlTextDidChange();
}

void MapSearchField::textDidEndEditing(platform::TextMovement movement) {
  if (movement == platform::TextMovement::tab || movement == platform::TextMovement::backtab) {
    SearchField::textDidEndEditing(movement);
  }
}

bool MapSearchField::doCommand(platform::TextCommand command) {
  return searchController != nullptr && searchController->doCommand(command);
}

}  // namespace pellora
