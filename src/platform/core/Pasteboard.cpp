/*
 * Keeps the pasteboard's texts by type under its own mutex. After each change on the main thread,
 * it hands a full copy to whichever backend is installed, which is read under a separate global
 * mutex. Reads are not restricted to the main thread.
 */
#include "platform/core/Pasteboard.h"

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"

namespace pellora::platform {
namespace {
std::mutex backendMutex;
std::shared_ptr<Pasteboard::Backend>& installedBackend() {
  static std::shared_ptr<Pasteboard::Backend> backend;
  return backend;
}

void requireMainThread() {
  if (!MainQueue::isMainThread()) fatal("the pasteboard is for the main thread");
}
}  // namespace

Pasteboard& Pasteboard::general() {
  static Pasteboard pasteboard;
  return pasteboard;
}

void Pasteboard::installBackend(std::shared_ptr<Backend> backend) {
  std::lock_guard lock(backendMutex);
  installedBackend() = std::move(backend);
}

void Pasteboard::clearContents() {
  // Called off the main thread, the process aborts.
  requireMainThread();
  {
    std::lock_guard lock(mutex_);
    contents_.clear();
  }
  // Publishing an empty map tells the backend to clear the system clipboard.
  publish();
}

void Pasteboard::setString(std::string text, Type type) {
  requireMainThread();
  {
    std::lock_guard lock(mutex_);
    contents_[type] = std::move(text);
  }
  publish();
}

std::optional<std::string> Pasteboard::string(Type type) const {
  std::lock_guard lock(mutex_);
  const auto found = contents_.find(type);
  if (found == contents_.end()) return std::nullopt;
  return found->second;
}

// The backend is taken out under its mutex and the contents are copied under the pasteboard's
// mutex, so write runs holding neither lock.
void Pasteboard::publish() {
  std::shared_ptr<Backend> backend;
  {
    std::lock_guard lock(backendMutex);
    backend = installedBackend();
  }
  if (!backend) return;
  Contents contents;
  {
    std::lock_guard lock(mutex_);
    contents = contents_;
  }
  backend->write(contents);
}

}  // namespace pellora::platform
