#pragma once
// The formatter of whole-number fields: no fractions, minimum 0, and while the user types only
// text that reads as a whole number not above the maximum (an empty field too). Values below the
// minimum may be typed, so the leading digits of an allowed value can be.
#include <string>

#include "platform/ui/Formatter.h"

namespace pellora {

class IntegerValidatingNumberFormatter : public platform::NumberInputFormatter {
 public:
  IntegerValidatingNumberFormatter();
  bool isPartialStringValid(const std::string& partial, std::string* newEditingString,
                            std::string* errorDescription) const override;
};

}  // namespace pellora
