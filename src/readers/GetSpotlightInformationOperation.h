#pragma once
// Reads the desktop-search attributes of one file.
#include <memory>

#include "readers/RetrievalOperation.h"

namespace pellora {

class GetSpotlightInformationOperation final : public RetrievalOperation {
 public:
  explicit GetSpotlightInformationOperation(std::shared_ptr<Node> node);
  static void retrieveInformation(const std::shared_ptr<Node>& node);
};

}  // namespace pellora
