/*
 * Keeps a process-wide map from name to reader function under one mutex; add replaces any reader
 * of the same name.
 */
#include "platform/core/AutomationProbes.h"

#include <map>
#include <mutex>

namespace pellora::platform {

namespace {
std::mutex probesLock;
std::map<std::string, std::function<std::string()>>& probes() {
  static std::map<std::string, std::function<std::string()>> all;
  return all;
}
}  // namespace

void AutomationProbes::add(const std::string& name, std::function<std::string()> read) {
  const std::lock_guard lock(probesLock);
  probes()[name] = std::move(read);
}

void AutomationProbes::remove(const std::string& name) {
  const std::lock_guard lock(probesLock);
  probes().erase(name);
}

std::optional<std::string> AutomationProbes::read(const std::string& name) {
  std::function<std::string()> reader;
  {
    const std::lock_guard lock(probesLock);
    const auto found = probes().find(name);
    if (found == probes().end()) return std::nullopt;
    // The reader is copied out and called after the lock is released, so it may itself add, remove
    // or read probes; a missing name gives nullopt.
    reader = found->second;
  }
  return reader();
}

}  // namespace pellora::platform
