#include "readers/UUIDGenerator.h"

#include <algorithm>

#include "platform/core/Uuid.h"

namespace pellora {

const UUIDGenerator& UUIDGenerator::sharedInstance() {
  static const auto* generator = new UUIDGenerator();  // kept to the end: reads may run during exit
  return *generator;
}

std::string UUIDGenerator::createUUID() const { return platform::newUuidString(); }

std::string UUIDGenerator::stringWithoutDashes() const {
  std::string text = platform::newUuidString();
  text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  return text;
}

}  // namespace pellora
