/*
 * Looks up a key by string_view without building a string, since the dictionary's comparator is
 * transparent; a missing key gives null.
 */
#include "platform/media/PropertyValue.h"

namespace pellora::platform {

const PropertyValue* findProperty(const PropertyDictionary& dictionary, std::string_view key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? nullptr : &found->second;
}

}  // namespace pellora::platform
