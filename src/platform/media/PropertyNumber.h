#pragma once
// A number as metadata APIs hand it out: a boolean, a whole number or a double.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace pellora::platform {

class PropertyNumber {
 public:
  PropertyNumber(bool value) : value_(value) {}
  PropertyNumber(int64_t value) : value_(value) {}
  PropertyNumber(int value) : value_(static_cast<int64_t>(value)) {}
  PropertyNumber(double value) : value_(value) {}

  bool isBoolean() const { return std::holds_alternative<bool>(value_); }
  bool isInteger() const { return std::holds_alternative<int64_t>(value_); }
  bool isDouble() const { return std::holds_alternative<double>(value_); }

  // The value as a signed 64-bit integer when it is one exactly (a double without fraction too).
  std::optional<int64_t> exactInteger() const;
  double doubleValue() const;

  // The usual text of the number: true as 1, false as 0, whole numbers as their digits, doubles in
  // their shortest form that reads back to the same value (2.8, 0.0125, 1e+100).
  std::string description() const;

  bool operator==(const PropertyNumber&) const = default;

 private:
  std::variant<bool, int64_t, double> value_;
};

// The shortest text of a double that reads back to the same value ("2.8", "0.0125", "-12").
std::string shortestText(double value);

}  // namespace pellora::platform
