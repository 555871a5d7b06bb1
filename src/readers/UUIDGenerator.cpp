#include "readers/UUIDGenerator.h"

#include <algorithm>

#include "platform/core/Uuid.h"

namespace pellora {

const UUIDGenerator& UUIDGenerator::sharedInstance() {
  static const UUIDGenerator generator;
  return generator;
}

std::string UUIDGenerator::createUUID() const { return platform::newUuidString(); }

std::string UUIDGenerator::stringWithoutDashes() const {
  std::string text = platform::newUuidString();
  text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  return text;
}

}  // namespace pellora
