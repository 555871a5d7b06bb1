#pragma once
// What the map wiring needs of the window: where the latest file selection came from, the tab
// shown, and the table scrolled to the first selected row.
#include <cstdint>

namespace pellora {

class MapWiringHost {
 public:
  virtual ~MapWiringHost() = default;
  // True from the table's write of the selection until after the map has followed it.
  virtual bool selectionChangedFromTable() const = 0;
  // The tab shown (the raw value of PreviewTab).
  virtual std::int64_t previousTabIndex() const = 0;
  virtual void scrollToFirstSelectedItemIfNeeded() = 0;
};

}  // namespace pellora
