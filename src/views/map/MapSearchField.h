#pragma once
// The place search field on the map. What the user types and the command keys go to the place
// search controller that made it its own; the field opens no completion list of its own and the
// end of an editing session sends nothing (Return is the controller's); Tab and Shift+Tab go on
// round the window's key-view loop.
#include "platform/ui/TextField.h"

namespace pellora {

class PlaceSearchController;

class MapSearchField : public platform::SearchField {
 public:
  using SearchField::SearchField;

  // Set and cleared by the controller, which outlives its hold on the field.
  PlaceSearchController* searchController = nullptr;

  void textDidChange() override;
  void textDidEndEditing(platform::TextMovement movement) override;
  bool doCommand(platform::TextCommand command) override;
};

}  // namespace pellora
