#include "readers/DataCoordinator.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "catalogue/NodeReads.h"
#include "readers/FileOperationLock.h"
#include "readers/GetAVKitInformationOperation.h"
#include "readers/GetBasicInformationOperation.h"
#include "readers/GetExifToolInformationOperation.h"
#include "readers/GetImageIOInformationOperation.h"
#include "readers/GetSpotlightInformationOperation.h"
#include "readers/MapViewDelegateRegistry.h"

namespace pellora {

DataCoordinator& DataCoordinator::shared() {
  static DataCoordinator* instance = new DataCoordinator();  // kept to the end: operations may still run
  return *instance;
}

namespace {
// The read of a source, and how to queue it.
struct SourceReader {
  RetrievalOperation::Read read;
  std::shared_ptr<RetrievalOperation> (*makeOperation)(std::shared_ptr<Node> node);
};

template <class Operation>
constexpr SourceReader readerOf() {
  return {&Operation::retrieveInformation, [](std::shared_ptr<Node> node) -> std::shared_ptr<RetrievalOperation> {
            return std::make_shared<Operation>(std::move(node));
          }};
}

std::optional<SourceReader> sourceReader(MetadataSource source) {
  switch (source) {
    case MetadataSource::noSource:
    case MetadataSource::exifToolRun:
      return std::nullopt;
    case MetadataSource::basicInformation:
      return readerOf<GetBasicInformationOperation>();
    case MetadataSource::imageIO:
      return readerOf<GetImageIOInformationOperation>();
    case MetadataSource::avKit:
      return readerOf<GetAVKitInformationOperation>();
    case MetadataSource::spotlight:
      return readerOf<GetSpotlightInformationOperation>();
    default:  // exifTool, the ExifTool groups and xmp
      return readerOf<GetExifToolInformationOperation>();
  }
}
}  // namespace

RetrievalOperation::Read DataCoordinator::readFor(MetadataSource source) {
  const auto reader = sourceReader(source);
  return reader ? reader->read : nullptr;
}

std::shared_ptr<RetrievalOperation> DataCoordinator::operationFor(const std::shared_ptr<Node>& node,
                                                                  MetadataSource source) {
  const auto reader = sourceReader(source);
  if (!reader) return nullptr;
  auto operation = reader->makeOperation(node);
  // File-system reads are quick: they go ahead of the waiting reads of the other sources.
  operation->setQueuePriority(source == MetadataSource::basicInformation ? platform::Operation::QueuePriority::high
                                                                         : platform::Operation::QueuePriority::normal);
  return operation;
}

void DataCoordinator::retrieveDataAsynchronously(const std::shared_ptr<Node>& node, MetadataSource source) {
  const auto reader = sourceReader(source);
  if (!reader) return;
  // The ExifTool groups share the one ExifTool read, which is queued under its own source.
  const auto readSource =
      reader->read == &GetExifToolInformationOperation::retrieveInformation ? MetadataSource::exifTool : source;
  if (!node->claimQueuedRead(readSource)) return;  // one is queued already
  auto operation = operationFor(node, source);
  {
    const std::lock_guard lock(holdMutex_);
    if (hold_ != Hold::none) {
      held_.push_back(std::move(operation));
      return;
    }
  }
  queue_.addOperation(std::move(operation));
}

void DataCoordinator::holdReadsWhileEarlierProgramWrites() {
  const std::lock_guard lock(holdMutex_);
  hold_ = Hold::whileEarlierProgramWrites;
}

void DataCoordinator::earlierProgramEnded() {
  const std::lock_guard lock(holdMutex_);
  if (hold_ == Hold::whileEarlierProgramWrites) hold_ = Hold::untilRecovered;
}

bool DataCoordinator::mayRecoverWrites() {
  const std::lock_guard lock(holdMutex_);
  return hold_ != Hold::whileEarlierProgramWrites;
}

void DataCoordinator::releaseHeldReads() {
  const std::lock_guard lock(holdMutex_);
  if (hold_ != Hold::untilRecovered) return;
  hold_ = Hold::none;
  // Queued under the lock: a read asked for meanwhile goes after them.
  for (auto& operation : held_) queue_.addOperation(std::move(operation));
  held_.clear();
}

bool DataCoordinator::readsAreHeld() {
  const std::lock_guard lock(holdMutex_);
  return hold_ != Hold::none;
}

void DataCoordinator::invalidateData(const std::shared_ptr<Node>& node) {
  // A file that has left the list stays unread; its values and marker went when it left. What the
  // path now holds may be a new node's (its source added again): it is not this node's to forget.
  if (node->isWithdrawn()) return;
  const auto& path = node->absolutePath;
  auto& storage = MetadataStorage::shared();
  for (const auto source : allMetadataSources()) storage.storeBoolValue(path, source, "retrieved", false);
  storage.removeAllValues(path);

  // Only this file's marker goes; its read below puts it back when its coordinates are complete.
  if (auto map = MapViewDelegateRegistry::current()) map->removeMarker(node);

  auto& lock = FileOperationLock::shared();
  lock.beginMetadataRetrieval(path);
  // Each reader once, in source order (the ExifTool groups all share the one ExifTool read).
  std::vector<RetrievalOperation::Read> done;
  for (const auto source : allMetadataSources()) {
    const auto read = readFor(source);
    if (!read || std::find(done.begin(), done.end(), read) != done.end()) continue;
    done.push_back(read);
    read(node);
  }
  lock.endMetadataRetrieval(path);
}

void DataCoordinator::withdraw(std::span<const std::shared_ptr<Node>> nodes) {
  if (nodes.empty()) return;
  // The mark comes first: a read that finds it unset has stored its values before they are
  // forgotten below, or finds it set once it has read (RetrievalOperation::main).
  for (const auto& node : nodes) node->withdraw();
  auto& storage = MetadataStorage::shared();
  for (const auto& node : nodes) storage.removeAllValues(node->absolutePath);
  if (auto map = MapViewDelegateRegistry::current()) map->removeMarkers({nodes.begin(), nodes.end()});
}

// The catalogue's way to the reads.
void NodeReads::queue(const std::shared_ptr<Node>& node, MetadataSource source) {
  DataCoordinator::shared().retrieveDataAsynchronously(node, source);
}

bool NodeReads::readNow(const std::shared_ptr<Node>& node, MetadataSource source) {
  const auto read = DataCoordinator::readFor(source);
  if (!read || node->isWithdrawn()) return false;  // a file that left the list is read no more
  if (DataCoordinator::shared().readsAreHeld()) return false;
  read(node);
  return true;
}

}  // namespace pellora
