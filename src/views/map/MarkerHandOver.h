#pragma once
// The map's changes handed from other threads to the main thread, in call order: new markers of
// files, and other work. A reader's burst of new markers is read from the store on the reader's
// thread, in runs whose reads wait on memory together, and outside the lock, so that the main
// thread neither reads them nor waits for their reading; the main thread reads only the few left
// when it takes the list over.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/Node.h"
#include "platform/geo/LocationCoordinate2D.h"

namespace pellora {

class MarkerHandOver {
 public:
  struct NewMarker {
    std::shared_ptr<Node> node;
    std::optional<platform::LocationCoordinate2D> coordinate;  // once read: none without valid values
    bool read = false;
  };
  using Change = std::variant<NewMarker, std::function<void()>>;

  // The stored coordinates of the files at the paths, none where they hold no valid position.
  using ReadCoordinates =
      std::function<std::vector<std::optional<platform::LocationCoordinate2D>>(std::span<const std::string_view>)>;

  // `post` queues a hand-over on the main thread, called when a change arrives or a run has been
  // read while none is queued. The coordinates are read from the metadata store unless a test
  // reads them its own way.
  explicit MarkerHandOver(std::function<void()> post, ReadCoordinates readCoordinates = {});

  // From any thread but the main thread.
  void add(Change change);
  // On the main thread, for a hand-over: the changes so far, up to a run still being read, with the
  // new markers read. Nothing taken ends the hand-overs: the next change, or the end of that run's
  // read, queues one.
  std::vector<Change> take();
  // On the main thread, for a change of its own: every change so far (after waiting for a run
  // being read) and then `change`, the new markers read.
  std::vector<Change> takeAllWith(Change change);

 private:
  // Reads the new markers from changes_[unreadFrom_] on, leaving the lock while reading.
  void readRun(std::unique_lock<std::mutex>& lock);
  std::vector<Change> takeUpTo(std::size_t end);
  void read(std::span<NewMarker* const> markers) const;

  const std::function<void()> post_;
  const ReadCoordinates readCoordinates_;
  std::mutex mutex_;
  std::condition_variable runRead_;
  std::vector<Change> changes_;
  std::size_t unreadFrom_ = 0;              // the new markers from here on are neither read nor being read
  std::optional<std::size_t> readingFrom_;  // the first change of the run being read
  bool queued_ = false;                     // a hand-over is on the main queue
};

}  // namespace pellora
