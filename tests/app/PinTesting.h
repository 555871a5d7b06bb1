#pragma once
// A pin made from its name and position alone.
#include <string>
#include <utility>

#include "location/Pin.h"

namespace pellora::testing {

inline Pin pinAt(std::string name, double latitude, double longitude) {
  Pin pin;
  pin.name = std::move(name);
  pin.latitude = latitude;
  pin.longitude = longitude;
  return pin;
}

}  // namespace pellora::testing
