#pragma once
// The handle of one observer of a user-defaults key: the observation ends when the handle is
// destroyed or cancelled, and once that returns the observer is not running and never runs again.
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
