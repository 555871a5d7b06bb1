#pragma once
// The map's record of one dropped pin: its index in the model's pins and its annotation.
#include <cstdint>
#include <memory>

#include "views/map/PinnedLocationAnnotation.h"

namespace pellora {

class PinMarker {
 public:
  PinMarker(const Pin& pin, std::int64_t index)
      : pinIndex(index), pointAnnotation(std::make_shared<PinnedLocationAnnotation>(pin, index)) {}

  std::int64_t pinIndex;
  std::shared_ptr<PinnedLocationAnnotation> pointAnnotation;
};

}  // namespace pellora
