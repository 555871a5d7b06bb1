#pragma once
// Reads the image properties of one file.
#include <memory>

#include "readers/RetrievalOperation.h"

namespace pellora {

class GetImageIOInformationOperation final : public RetrievalOperation {
 public:
  explicit GetImageIOInformationOperation(std::shared_ptr<Node> node);
  static void retrieveInformation(const std::shared_ptr<Node>& node);
};

}  // namespace pellora
