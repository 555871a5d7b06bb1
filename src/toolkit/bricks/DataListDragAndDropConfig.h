#pragma once
// The pasteboard types of a data list's drags: its own row drags travel under the internal type;
// the external types are also taken from elsewhere (through the list's drop plug-ins).
#include <optional>
#include <string>
#include <vector>

namespace pellora {

struct DataListDragAndDropConfig {
  std::string internalPasteboardType;
  std::optional<std::vector<std::string>> externalPasteboardTypes;
};

}  // namespace pellora
