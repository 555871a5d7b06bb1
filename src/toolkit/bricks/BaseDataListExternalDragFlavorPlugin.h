#pragma once
// Turns one item dropped on a data list from elsewhere into an element of the list; a subclass
// handles one kind of item. The base takes none.
#include <optional>

#include "platform/ui/DraggingInfo.h"

namespace pellora {

template <typename T>
class BaseDataListExternalDragFlavorPlugin {
 public:
  virtual ~BaseDataListExternalDragFlavorPlugin() = default;
  // The element for the item dropped at the row, or none when the item is not of this kind.
  virtual std::optional<T> transform(const platform::PasteboardItem&, int /*row*/) { return std::nullopt; }
};

}  // namespace pellora
