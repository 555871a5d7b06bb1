#pragma once
// A metadata key kept in the store (not one built into nodes), resolved once for reading it from
// many nodes: its text with its hash worked out, and the source whose reader supplies it.
#include <optional>
#include <string_view>

#include "catalogue/HashedText.h"
#include "catalogue/MetadataSource.h"

namespace pellora {

struct StoredKey {
  // The key with its source; none for a key the tag catalogue does not map. The text must outlive
  // the StoredKey.
  static std::optional<StoredKey> of(std::string_view key);

  HashedText key;
  MetadataSource source;
};

}  // namespace pellora
