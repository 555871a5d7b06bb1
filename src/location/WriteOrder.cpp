#include "location/WriteOrder.h"

#include <algorithm>
#include <utility>

namespace pellora {

WriteOrder& WriteOrder::shared() {
  static auto* order = new WriteOrder();  // kept to the end: writes may still end during exit
  return *order;
}

void WriteOrder::askLocked(Writer writer, const std::string& path, Number number) {
  File& file = files_[path];
  file.unended.insert(number);
  (writer == Writer::queued ? file.lastQueued : file.lastDirect) = number;
}

WriteOrder::Number WriteOrder::ask(Writer writer, std::span<const std::string> paths) {
  std::lock_guard guard(mutex_);
  const Number number = next_++;
  for (const std::string& path : paths) askLocked(writer, path, number);
  return number;
}

WriteOrder::Number WriteOrder::ask(Writer writer, const std::string& path) {
  return ask(writer, std::span<const std::string>(&path, 1));
}

void WriteOrder::end(const std::string& path, Number number) {
  {
    std::lock_guard guard(mutex_);
    const auto file = files_.find(path);
    if (file == files_.end()) return;
    file->second.unended.erase(number);
  }
  ended_.notify_all();
}

bool WriteOrder::earlierUnended(const std::string& path, Number number) const {
  std::lock_guard guard(mutex_);
  const auto file = files_.find(path);
  return file != files_.end() && !file->second.unended.empty() && *file->second.unended.begin() < number;
}

void WriteOrder::waitForEarlier(const std::string& path, Number number) {
  std::unique_lock guard(mutex_);
  ended_.wait(guard, [&] {
    const auto file = files_.find(path);
    return file == files_.end() || file->second.unended.empty() || *file->second.unended.begin() >= number;
  });
}

bool WriteOrder::askedSince(const std::string& path, Number number, Writer writer) const {
  std::lock_guard guard(mutex_);
  const auto file = files_.find(path);
  if (file == files_.end()) return false;
  return (writer == Writer::queued ? file->second.lastQueued : file->second.lastDirect) > number;
}

std::vector<std::string> WriteOrder::unendedFiles() const {
  std::vector<std::pair<Number, std::string>> unended;
  {
    std::lock_guard guard(mutex_);
    for (const auto& [path, file] : files_) {
      if (!file.unended.empty()) unended.emplace_back(*file.unended.begin(), path);
    }
  }
  std::sort(unended.begin(), unended.end());
  std::vector<std::string> paths;
  for (auto& entry : unended) paths.push_back(std::move(entry.second));
  return paths;
}

}  // namespace pellora
