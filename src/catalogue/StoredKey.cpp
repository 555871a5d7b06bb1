/*
 * Asks the tag manager for the key's source once; a key it cannot place yields none.
 */
#include "catalogue/StoredKey.h"

#include "catalogue/TagManager.h"

namespace pellora {

std::optional<StoredKey> StoredKey::of(std::string_view key) {
  const auto source = TagManager::shared().source(key);
  if (!source) return std::nullopt;
  return StoredKey{HashedText(key), *source};
}

}  // namespace pellora
