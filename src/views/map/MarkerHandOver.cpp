/*
 * Collects map changes from worker threads and hands them to the main thread in call order. add
 * appends under the mutex; once runLength changes have piled up past unreadFrom_ and no run is in
 * flight, it reads that run's new markers on the caller's thread with the lock released. It posts
 * a hand-over only while none is queued. take moves out everything before a run in flight and
 * reads any still unread markers itself, while takeAllWith first waits on runRead_ for the run to
 * end. readingFrom_ and unreadFrom_ are offsets into changes_, so takeUpTo shifts them whenever it
 * removes the front.
 */
#include "views/map/MarkerHandOver.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "views/map/Marker.h"

namespace pellora {
namespace {
// Counted in changes of either kind, not only new markers.
constexpr std::size_t runLength = 256;  // new markers read together on a reader's thread

// The new markers among the changes not read yet.
std::vector<MarkerHandOver::NewMarker*> unreadIn(std::vector<MarkerHandOver::Change>& changes) {
  std::vector<MarkerHandOver::NewMarker*> unread;
  for (auto& change : changes) {
    auto* marker = std::get_if<MarkerHandOver::NewMarker>(&change);
    if (marker && !marker->read) unread.push_back(marker);
  }
  return unread;
}
}  // namespace

MarkerHandOver::MarkerHandOver(std::function<void()> post, ReadCoordinates readCoordinates)
    : post_(std::move(post)),
      readCoordinates_(readCoordinates ? std::move(readCoordinates) : ReadCoordinates(&Marker::storedCoordinates)) {}

// One call to the reader for the whole batch; answers are matched to markers by index, so the
// reader must return one answer per path.
void MarkerHandOver::read(std::span<NewMarker* const> markers) const {
  std::vector<std::string_view> paths;
  paths.reserve(markers.size());
  for (const NewMarker* marker : markers) paths.push_back(marker->node->absolutePath);
  const auto coordinates = readCoordinates_(paths);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    markers[i]->coordinate = coordinates[i];
    markers[i]->read = true;
  }
}

void MarkerHandOver::add(Change change) {
  std::unique_lock lock(mutex_);
  changes_.push_back(std::move(change));
  // With unreadFrom_ at 0, the 256th change makes 256 - 0 reach runLength, and the adding thread
  // reads all 256; another thread adding while that run is read only appends.
  if (!readingFrom_ && changes_.size() - unreadFrom_ >= runLength) readRun(lock);
  if (queued_) return;
  queued_ = true;
  post_();
}

// The run's markers are read into copies, as the main thread may take the changes before the run
// meanwhile (never the run itself), moving the run to the front of the list.
void MarkerHandOver::readRun(std::unique_lock<std::mutex>& lock) {
  readingFrom_ = unreadFrom_;
  unreadFrom_ = changes_.size();
  std::vector<std::size_t> offsets;
  std::vector<NewMarker> copies;
  for (std::size_t at = *readingFrom_; at < changes_.size(); ++at) {
    const auto* marker = std::get_if<NewMarker>(&changes_[at]);
    if (!marker || marker->read) continue;
    // Offsets are kept relative to the run's start because take may remove changes in front of it
    // while the lock is released, which moves readingFrom_.
    offsets.push_back(at - *readingFrom_);
    copies.push_back(*marker);
  }
  lock.unlock();
  std::vector<NewMarker*> reading;
  for (NewMarker& copy : copies) reading.push_back(&copy);
  read(reading);
  lock.lock();
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    auto& marker = std::get<NewMarker>(changes_[*readingFrom_ + offsets[i]]);
    marker.coordinate = copies[i].coordinate;
    marker.read = true;
  }
  readingFrom_.reset();
  // Wakes takeAllWith, which waits until no run is in flight.
  runRead_.notify_all();
}

std::vector<MarkerHandOver::Change> MarkerHandOver::takeUpTo(std::size_t end) {
  std::vector<Change> taken(std::make_move_iterator(changes_.begin()),
                            std::make_move_iterator(changes_.begin() + static_cast<std::ptrdiff_t>(end)));
  changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(end));
  // Markers the main thread took unread drop out of the count; min keeps the subtraction from
  // wrapping when end passes unreadFrom_, so an unreadFrom_ of 10 with 40 taken gives 0.
  unreadFrom_ -= std::min(unreadFrom_, end);
  if (readingFrom_) *readingFrom_ -= end;
  return taken;
}

std::vector<MarkerHandOver::Change> MarkerHandOver::take() {
  std::vector<Change> taken;
  {
    std::lock_guard lock(mutex_);
    // Stopping at readingFrom_ leaves the run's slots in place for readRun to write back into.
    taken = takeUpTo(readingFrom_.value_or(changes_.size()));
    // The run being read queues the next hand-over when it is done.
    if (taken.empty()) queued_ = false;
  }
  // Done after the lock is released, so adding threads are not held up while the main thread
  // reads.
  read(unreadIn(taken));
  return taken;
}

std::vector<MarkerHandOver::Change> MarkerHandOver::takeAllWith(Change change) {
  std::vector<Change> taken;
  {
    std::unique_lock lock(mutex_);
    runRead_.wait(lock, [this] { return !readingFrom_; });
    taken = takeUpTo(changes_.size());
  }
  // The main thread's own change goes last, after everything added before it.
  taken.push_back(std::move(change));
  read(unreadIn(taken));
  return taken;
}

}  // namespace pellora
