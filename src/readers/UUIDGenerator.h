#pragma once
// New random identifiers as text.
#include <string>

namespace pellora {

class UUIDGenerator {
 public:
  static const UUIDGenerator& sharedInstance();

  // 36 characters: hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by "-".
  std::string createUUID() const;
  // 32 hexadecimal digits: a new identifier without its dashes.
  std::string stringWithoutDashes() const;
};

}  // namespace pellora
