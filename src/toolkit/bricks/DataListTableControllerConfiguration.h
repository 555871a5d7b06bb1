#pragma once
// How a data list's table behaves toward selection.
namespace pellora {

struct DataListTableControllerConfiguration {
  // No row may be selected, and the table never takes the keyboard focus.
  bool disallowsSelection = false;
  bool allowsEmptySelection = true;
  bool supportsMultipleSelection = false;
  // Whether the list may be emptied; the list itself never reads it.
  bool allowsEmptyList = true;
};

}  // namespace pellora
