/*
 * Deactivates a guide's constraints when it is destroyed and names it, with its identifier when
 * set.
 */
#include "platform/ui/LayoutGuide.h"

namespace pellora::platform {

LayoutGuide::~LayoutGuide() { deactivateConstraintsNamingItem(); }

std::string LayoutGuide::itemDescription() const {
  return identifier_.empty() ? "LayoutGuide" : "LayoutGuide[" + identifier_ + "]";
}

}  // namespace pellora::platform
