#include "readers/GetBasicInformationOperation.h"

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "platform/core/ByteCountFormatter.h"
#include "platform/core/FileAttributes.h"

namespace pellora {
namespace {
std::int64_t unitsRoundedUp(std::int64_t size, std::int64_t unit) {
  return size / unit + (size % unit != 0 ? 1 : 0);
}
}  // namespace

GetBasicInformationOperation::GetBasicInformationOperation(std::shared_ptr<Node> node)
    : RetrievalOperation(std::move(node), MetadataSource::basicInformation, &retrieveInformation) {}

void GetBasicInformationOperation::retrieveInformation(const std::shared_ptr<Node>& node) {
  constexpr auto source = MetadataSource::basicInformation;
  auto& storage = MetadataStorage::shared();
  const auto& path = node->absolutePath;
  // The item's attributes only, never its content: safe for folders, FIFOs and devices alike.
  const auto attributes = platform::FileAttributes::read(path);
  if (attributes) {
    if (attributes->creationDate) storage.storeDate(path, source, "creation_date", *attributes->creationDate);
    storage.storeDate(path, source, "modification_date", attributes->modificationDate);
  }
  // Only a file's size is its content's.
  if (attributes && attributes->type == platform::FileAttributes::Type::regular) {
    const std::int64_t size = attributes->size;
    storage.storeValue(path, source, "size", size);
    storage.storeString(path, source, "size_in_bytes", std::to_string(size));
    storage.storeString(path, source, "human_readable_size", platform::ByteCountFormatter::string(size));
    storage.storeString(path, source, "size_in_kb", std::to_string(unitsRoundedUp(size, 1024)));
    storage.storeString(path, source, "size_in_mb", std::to_string(unitsRoundedUp(size, 1048576)));
  }
  markRetrieved(node, source);
}

}  // namespace pellora
