#pragma once
// Schedules the reading of one source of one file on a queue of its own, one read at a time, basic
// attributes ahead of the rest; and reads a written file again at once. While another program's
// writes are still landing (it was quitting when this one started), reads are held back: files are
// listed, but none is read until that program has ended and its killed writes are recovered.
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "catalogue/MetadataSource.h"
#include "platform/core/OperationQueue.h"
#include "readers/RetrievalOperation.h"

namespace pellora {

class Node;

class DataCoordinator {
 public:
  static DataCoordinator& shared();

  DataCoordinator(const DataCoordinator&) = delete;
  DataCoordinator& operator=(const DataCoordinator&) = delete;

  // Queues the read of the source for the node and returns at once; nothing for noSource and
  // exifToolRun, nor while a read of the source queued for the node has not begun (the ExifTool
  // groups share the ExifTool read). A read finding its source read (for another node of the file)
  // reads nothing and tells the node's observers.
  void retrieveDataAsynchronously(const std::shared_ptr<Node>& node, MetadataSource source);

  // Forgets every value of the file and reads each of its sources again, on the calling thread;
  // the file is marked in the file-operation lock meanwhile, and its map marker is replaced. Nothing
  // for a withdrawn node.
  void invalidateData(const std::shared_ptr<Node>& node);

  // Lets go of files that have left the file list: each node is marked withdrawn (its queued reads
  // then do nothing), the values of its path are forgotten (a read under way stores nothing more)
  // and its marker is taken off the map. Any thread.
  void withdraw(std::span<const std::shared_ptr<Node>> nodes);

  // The read that supplies the source: none for noSource and exifToolRun.
  static RetrievalOperation::Read readFor(MetadataSource source);
  // The queued form of that read, at its priority; none for noSource and exifToolRun.
  static std::shared_ptr<RetrievalOperation> operationFor(const std::shared_ptr<Node>& node, MetadataSource source);

  // Holds reads back until the earlier program has ended: queued reads are kept, not run, and a
  // read asked for now reads nothing (NodeReads::readNow answers false).
  void holdReadsWhileEarlierProgramWrites();
  // That program has ended: reads stay held until its killed writes are recovered.
  void earlierProgramEnded();
  // Whether the writes of an earlier program may be recovered now (none is still writing).
  bool mayRecoverWrites();
  // After the recovery: the reads kept back are queued, in order, and later ones run as asked.
  void releaseHeldReads();
  bool readsAreHeld();

  platform::OperationQueue& queue() { return queue_; }

 private:
  DataCoordinator() = default;
  enum class Hold { none, whileEarlierProgramWrites, untilRecovered };
  platform::OperationQueue queue_{"DataCoordinator", 1};
  std::mutex holdMutex_;
  Hold hold_ = Hold::none;
  std::vector<std::shared_ptr<RetrievalOperation>> held_;
};

}  // namespace pellora
