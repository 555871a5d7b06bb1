#pragma once
// Reads the basic file attributes (dates and sizes) of one file.
#include <memory>

#include "readers/RetrievalOperation.h"

namespace pellora {

class GetBasicInformationOperation final : public RetrievalOperation {
 public:
  explicit GetBasicInformationOperation(std::shared_ptr<Node> node);
  static void retrieveInformation(const std::shared_ptr<Node>& node);
};

}  // namespace pellora
