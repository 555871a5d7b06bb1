#pragma once
// The handle of one observer of a user-defaults key: the observation ends when the handle is
// destroyed or cancelled. Once that returns no call of the observer starts; a call already under way
// on another thread is not waited for (it may wait for this thread) and keeps the observer alive
// until it ends.
#include <memory>

namespace pellora::platform {

class DefaultsObservation {
 public:
  struct Entry;
  DefaultsObservation() = default;
  explicit DefaultsObservation(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  DefaultsObservation(DefaultsObservation&&) = default;
  DefaultsObservation& operator=(DefaultsObservation&& other) noexcept;
  DefaultsObservation(const DefaultsObservation&) = delete;
  DefaultsObservation& operator=(const DefaultsObservation&) = delete;
  ~DefaultsObservation() { cancel(); }

  void cancel();
  bool isActive() const { return entry_ != nullptr; }

 private:
  std::shared_ptr<Entry> entry_;
};

}  // namespace pellora::platform
