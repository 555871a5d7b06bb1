#pragma once
// The views a build names while it builds them, by key, so that layout directives can find them.
#include <map>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace pellora {

class ViewCaptures {
 public:
  // A later view under the same key replaces the earlier one.
  std::map<std::string, std::shared_ptr<platform::View>> capturedViews;
};

}  // namespace pellora
