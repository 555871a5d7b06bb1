/*
 * Keeps, under one mutex, each file's ordered set of unended write numbers and the last number
 * each kind of writer asked for, plus the files whose writes have begun and not finished. ask
 * hands out ever larger numbers; end and finish notify the one condition variable on which
 * waitForEarlier and stop block. stop sets the stopped flag so that begin refuses, takes each
 * file's earliest turn no write under way covers, and then waits until nothing is under way before
 * it reports.
 */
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
  // Every path of one ask shares this number; next_ starts at 1, so a lastQueued or lastDirect of
  // 0 is below every number ever handed out.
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
    // An unknown path has no turns to end; it returns without notifying.
    if (file == files_.end()) return;
    file->second.unended.erase(number);
  }
  ended_.notify_all();
}

bool WriteOrder::earlierUnended(const std::string& path, Number number) const {
  std::lock_guard guard(mutex_);
  const auto file = files_.find(path);
  // The set is ordered, so begin() is the earliest unended number: with unended {4, 7}, number 7
  // gives true and number 4 gives false.
  return file != files_.end() && !file->second.unended.empty() && *file->second.unended.begin() < number;
}

void WriteOrder::waitForEarlier(const std::string& path, Number number) {
  std::unique_lock guard(mutex_);
  ended_.wait(guard, [&] {
    const auto file = files_.find(path);
    // The negation of earlierUnended: a write's own unended number does not hold it back, so
    // number 7 with unended {7, 9} is released.
    return file == files_.end() || file->second.unended.empty() || *file->second.unended.begin() >= number;
  });
}

bool WriteOrder::askedSince(const std::string& path, Number number, Writer writer) const {
  std::lock_guard guard(mutex_);
  const auto file = files_.find(path);
  if (file == files_.end()) return false;
  return (writer == Writer::queued ? file->second.lastQueued : file->second.lastDirect) > number;
}

bool WriteOrder::begin(const std::string& path, std::span<const Number> numbers) {
  std::lock_guard guard(mutex_);
  if (stopped_) return false;
  underWay_[path].insert(numbers.begin(), numbers.end());
  return true;
}

void WriteOrder::finish(const std::string& path, bool landed) {
  {
    std::lock_guard guard(mutex_);
    underWay_.erase(path);
    // Only writes that fail after the stop are kept; a success, or a failure before the stop, is
    // not listed.
    if (stopped_ && !landed) notLanded_.push_back(path);
  }
  ended_.notify_all();
}

WriteOrder::Unmade WriteOrder::stop(const std::function<void()>& stopUnderWay) {
  std::vector<std::pair<Number, std::string>> neverBegun;
  {
    std::lock_guard guard(mutex_);
    stopped_ = true;
    // A file's turns that no write under way takes will never be written.
    for (const auto& [path, file] : files_) {
      const auto writing = underWay_.find(path);
      // unended is ascending, so the first number the write under way does not cover is the file's
      // earliest unmade turn; the break keeps one entry per file.
      for (const Number number : file.unended) {
        if (writing == underWay_.end() || !writing->second.contains(number)) {
          neverBegun.emplace_back(number, path);
          break;
        }
      }
    }
  }
  // Called outside the lock, so the stopped writes can reach finish() and end() while it runs.
  if (stopUnderWay) stopUnderWay();
  Unmade unmade;
  // Pairs sort by number first, so the files come out in the order their earliest unmade write was
  // asked.
  std::sort(neverBegun.begin(), neverBegun.end());
  for (auto& entry : neverBegun) unmade.notWritten.push_back(std::move(entry.second));
  std::unique_lock guard(mutex_);
  // Returns once every begun write has called finish(); after that notLanded_ is complete.
  ended_.wait(guard, [&] { return underWay_.empty(); });
  // A file whose later write never began is told as not written, once.
  for (const std::string& path : notLanded_) {
    if (std::find(unmade.notWritten.begin(), unmade.notWritten.end(), path) == unmade.notWritten.end()) {
      unmade.perhapsWritten.push_back(path);
    }
  }
  return unmade;
}

void WriteOrder::resume() {
  std::lock_guard guard(mutex_);
  // Clearing notLanded_ lets a later stop() report only its own failures.
  stopped_ = false;
  notLanded_.clear();
}

std::vector<std::string> WriteOrder::unendedFiles() const {
  std::vector<std::pair<Number, std::string>> unended;
  {
    std::lock_guard guard(mutex_);
    for (const auto& [path, file] : files_) {
      // The earliest unended number is the sort key, so the file asked first comes first.
      if (!file.unended.empty()) unended.emplace_back(*file.unended.begin(), path);
    }
  }
  std::sort(unended.begin(), unended.end());
  std::vector<std::string> paths;
  for (auto& entry : unended) paths.push_back(std::move(entry.second));
  return paths;
}

}  // namespace pellora
