#pragma once
// Reads the basic file attributes (dates and sizes) of one file.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/FileAttributes.h"
#include "readers/RetrievalOperation.h"

namespace pellora {

class GetBasicInformationOperation final : public RetrievalOperation {
 public:
  explicit GetBasicInformationOperation(std::shared_ptr<Node> node);
  static void retrieveInformation(const std::shared_ptr<Node>& node);
  // The second half of the read: stores the attributes read (none when they could not be), and the
  // flag, only while the file is still at `generation` (taken before they were read).
  static void storeAttributes(const std::shared_ptr<Node>& node, std::uint64_t generation,
                              const std::optional<platform::FileAttributes>& attributes);
};

}  // namespace pellora
