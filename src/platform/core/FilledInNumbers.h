#pragma once
// Filling numbers into a localized text's "%d" placeholders.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace pellora::platform {

// The text with its "%d"s replaced by the numbers in order (a translation may leave some out).
std::string filledInNumbers(std::string text, std::initializer_list<std::int64_t> numbers);

}  // namespace pellora::platform
