#pragma once
// A value kept in the user defaults: bool, integer, double, string, list or dictionary.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pellora::platform {

class DefaultsValue {
 public:
  using List = std::vector<DefaultsValue>;
  using Dictionary = std::map<std::string, DefaultsValue>;
  using Storage = std::variant<bool, int64_t, double, std::string, List, Dictionary>;

  DefaultsValue() : storage_(false) {}
  DefaultsValue(bool value) : storage_(value) {}
  DefaultsValue(int value) : storage_(int64_t{value}) {}
  DefaultsValue(int64_t value) : storage_(value) {}
  DefaultsValue(double value) : storage_(value) {}
  DefaultsValue(std::string value) : storage_(std::move(value)) {}
  DefaultsValue(const char* value) : storage_(std::string(value)) {}
  DefaultsValue(List value) : storage_(std::move(value)) {}
  DefaultsValue(Dictionary value) : storage_(std::move(value)) {}
  DefaultsValue(const std::vector<std::string>& strings);

  const Storage& storage() const { return storage_; }
  template <class T>
  bool is() const { return std::holds_alternative<T>(storage_); }
  template <class T>
  const T* get() const { return std::get_if<T>(&storage_); }

  // Conversions as the typed getters make them: numbers and booleans convert into each other
  // (a double truncates toward zero), a string converts to a number when it is wholly one
  // ("YES"/"true" are true), a number converts to its decimal text.
  std::optional<bool> asBool() const;
  std::optional<int64_t> asInteger() const;
  std::optional<double> asDouble() const;
  std::optional<std::string> asString() const;
  // A list whose elements are all strings.
  std::optional<std::vector<std::string>> asStringList() const;

  bool operator==(const DefaultsValue& other) const { return storage_ == other.storage_; }

 private:
  Storage storage_;
};

}  // namespace pellora::platform
