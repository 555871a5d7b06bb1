#pragma once
// Why a place search failed, in words a user can read.
#include <string>

namespace pellora::platform {

struct SearchError {
  std::string localizedDescription;

  friend bool operator==(const SearchError&, const SearchError&) = default;
};

}  // namespace pellora::platform
