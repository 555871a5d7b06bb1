#pragma once
// The common shape of the five retrieval operations: each reads one source of one file on the data
// coordinator's queue, unless that source has been read for the file meanwhile.
#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/MetadataSource.h"
#include "platform/core/Operation.h"

namespace pellora {

class Node;

class RetrievalOperation : public platform::Operation {
 public:
  // A read of one source: stores the file's values, the source's "retrieved" flag, and wakes the
  // node's observers; runs on the caller's thread.
  using Read = void (*)(const std::shared_ptr<Node>& node);
  // A reader of one source's values by path; stores what it finds while the file is still at the
  // generation given (see MetadataStorage::generation).
  using PathReader = void (*)(const std::string& path, std::uint64_t generation);

  const std::shared_ptr<Node> node;

  // Skips the read when the operation is cancelled, the node withdrawn or the source read; in the
  // last case the node's observers of the source are told that its values are there, unless
  // they have been told before.
  void main() override;

 protected:
  RetrievalOperation(std::shared_ptr<Node> node, MetadataSource ownSource, Read read);

  // Stores the source's "retrieved" flag for the file and wakes the node's observers, while the file
  // is still at `generation` in the store (see MetadataStorage::generation): a read that began
  // before the file's values were forgotten leaves the values and flag of the read after it alone.
  static void markRetrieved(const std::shared_ptr<Node>& node, MetadataSource source, std::uint64_t generation);
  // Whether the node is still listed. Asked after the read has taken the file's generation: a node
  // withdrawn later stores nothing, as the withdrawal moves the generation on.
  static bool stillWanted(const std::shared_ptr<Node>& node);
  // Runs `reader` on a regular file, then marks the source retrieved; all for the file's
  // generation when the read begins, and nothing for a withdrawn node.
  static void readWith(const std::shared_ptr<Node>& node, MetadataSource source, PathReader reader);
  // Only regular files (also behind a symbolic link) are read: a FIFO must not block a reader.
  static bool isRegularFile(const std::string& path);

 private:
  MetadataSource ownSource_;
  Read read_;
};

}  // namespace pellora
