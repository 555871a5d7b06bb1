#include "readers/GetBasicInformationOperation.h"

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "platform/core/ByteCountFormatter.h"
#include "platform/core/FileAttributes.h"

namespace pellora {
GetBasicInformationOperation::GetBasicInformationOperation(std::shared_ptr<Node> node)
    : RetrievalOperation(std::move(node), MetadataSource::basicInformation, &retrieveInformation) {}

void GetBasicInformationOperation::retrieveInformation(const std::shared_ptr<Node>& node) {
  // Everything is stored for the file's generation before its attributes are read: attributes of a
  // file since written never replace those that the read after the write stored.
  const auto generation = MetadataStorage::shared().generation(node->absolutePath);
  if (!stillWanted(node)) return;
  // The item's attributes only, never its content: safe for folders, FIFOs and devices alike.
  storeAttributes(node, generation, platform::FileAttributes::read(node->absolutePath));
}

void GetBasicInformationOperation::storeAttributes(const std::shared_ptr<Node>& node, std::uint64_t generation,
                                                   const std::optional<platform::FileAttributes>& attributes) {
  constexpr auto source = MetadataSource::basicInformation;
  auto& storage = MetadataStorage::shared();
  const auto& path = node->absolutePath;
  const auto storeString = [&](std::string_view key, const std::string& text) {
    storage.storeStringIfCurrent(generation, path, source, key, text);
  };
  if (attributes) {
    if (attributes->creationDate) {
      storage.storeDateIfCurrent(generation, path, source, "creation_date", *attributes->creationDate);
    }
    storage.storeDateIfCurrent(generation, path, source, "modification_date", attributes->modificationDate);
  }
  // Only a file's size is its content's.
  if (attributes && attributes->type == platform::FileAttributes::Type::regular) {
    const std::int64_t size = attributes->size;
    storage.storeValueIfCurrent(generation, path, source, "size", size);
    storeString("size_in_bytes", std::to_string(size));
    storeString("human_readable_size", platform::ByteCountFormatter::string(size));
    // In KB and MB by the rule of the human-readable text, with its decimals, so that both read the same.
    using platform::ByteCountFormatter;
    storeString("size_in_kb", ByteCountFormatter::countInUnit(size, ByteCountFormatter::kilobyte));
    storeString("size_in_mb", ByteCountFormatter::countInUnit(size, ByteCountFormatter::megabyte));
  }
  markRetrieved(node, source, generation);
}

}  // namespace pellora
