#pragma once
// Reads the values of the extract script, and the GPS and IPTC states derived from them of one file.
#include <memory>

#include "readers/RetrievalOperation.h"

namespace pellora {

class GetExifToolInformationOperation final : public RetrievalOperation {
 public:
  explicit GetExifToolInformationOperation(std::shared_ptr<Node> node);
  static void retrieveInformation(const std::shared_ptr<Node>& node);
};

}  // namespace pellora
