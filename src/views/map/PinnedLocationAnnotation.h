#pragma once
// A dropped pin's marker on the map, titled with the pin's name; never part of a cluster.
#include <cstdint>

#include "location/Pin.h"
#include "platform/map/Annotation.h"

namespace pellora {

class PinnedLocationAnnotation : public platform::PointAnnotation {
 public:
  PinnedLocationAnnotation(const Pin& pin, std::int64_t pinIndex)
      : platform::PointAnnotation({pin.latitude, pin.longitude}, pin.name), pinIndex(pinIndex) {}

  const std::int64_t pinIndex;
};

}  // namespace pellora
