#pragma once
// One value of a metadata record: a number, a text, a point in time, raw bytes, a list of values
// or a dictionary of named values. Image properties and desktop-search attributes use this shape.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Date.h"
#include "platform/media/PropertyNumber.h"

namespace pellora::platform {

class PropertyValue {
 public:
  using Array = std::vector<PropertyValue>;
  using Dictionary = std::map<std::string, PropertyValue, std::less<>>;
  using Data = std::vector<uint8_t>;

  PropertyValue(PropertyNumber number) : value_(number) {}
  PropertyValue(bool value) : value_(PropertyNumber(value)) {}
  PropertyValue(int value) : value_(PropertyNumber(value)) {}
  PropertyValue(int64_t value) : value_(PropertyNumber(value)) {}
  PropertyValue(double value) : value_(PropertyNumber(value)) {}
  PropertyValue(std::string text) : value_(std::move(text)) {}
  PropertyValue(const char* text) : value_(std::string(text)) {}
  PropertyValue(Date date) : value_(date) {}
  PropertyValue(Data data) : value_(std::move(data)) {}
  PropertyValue(Array array) : value_(std::move(array)) {}
  PropertyValue(Dictionary dictionary) : value_(std::move(dictionary)) {}

  // Each accessor answers the value when it is of that kind, else null.
  const PropertyNumber* number() const { return std::get_if<PropertyNumber>(&value_); }
  const std::string* string() const { return std::get_if<std::string>(&value_); }
  const Date* date() const { return std::get_if<Date>(&value_); }
  const Data* data() const { return std::get_if<Data>(&value_); }
  const Array* array() const { return std::get_if<Array>(&value_); }
  const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }

  bool operator==(const PropertyValue&) const = default;

 private:
  std::variant<PropertyNumber, std::string, Date, Data, Array, Dictionary> value_;
};

using PropertyDictionary = PropertyValue::Dictionary;

// The value under a key, or null when the dictionary has none.
const PropertyValue* findProperty(const PropertyDictionary& dictionary, std::string_view key);

}  // namespace pellora::platform
