#pragma once
// Reads the audio and video metadata items of one file.
#include <memory>

#include "readers/RetrievalOperation.h"

namespace pellora {

class GetAVKitInformationOperation final : public RetrievalOperation {
 public:
  explicit GetAVKitInformationOperation(std::shared_ptr<Node> node);
  static void retrieveInformation(const std::shared_ptr<Node>& node);
};

}  // namespace pellora
