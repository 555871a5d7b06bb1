#pragma once
// Values as JSON text for the JSON-kept user-defaults variables (types with nlohmann::json's
// to_json/from_json). Failures are no value, never an exception.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/DefaultsValue.h"

namespace pellora::JsonText {

template <typename T>
std::optional<platform::DefaultsValue> encode(const T& value) {
  try {
    return platform::DefaultsValue(nlohmann::json(value).dump());
  } catch (const nlohmann::json::exception&) {  // not encodable, or not UTF-8 text
    return std::nullopt;
  }
}

template <typename T>
std::optional<T> decode(const platform::DefaultsValue& stored) {
  const auto* text = stored.get<std::string>();
  if (!text) return std::nullopt;
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  try {
    return json.get<T>();
  } catch (const nlohmann::json::exception&) {  // valid JSON, but not a T
    return std::nullopt;
  }
}

}  // namespace pellora::JsonText
