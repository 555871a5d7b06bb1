/*
 * Keeps a column's width inside its limits; changing either limit clamps the current width again.
 */
#include "platform/ui/TableColumn.h"

#include <algorithm>

namespace pellora::platform {

// When the maximum is below the minimum, the minimum wins: with minimum 50 and maximum 30, any
// width becomes 50.
void TableColumn::setWidth(double width) { width_ = std::clamp(width, minWidth_, std::max(minWidth_, maxWidth_)); }

void TableColumn::setMinWidth(double width) {
  minWidth_ = width;
  setWidth(width_);
}

void TableColumn::setMaxWidth(double width) {
  maxWidth_ = width;
  setWidth(width_);
}

}  // namespace pellora::platform
