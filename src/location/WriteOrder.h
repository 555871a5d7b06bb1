#pragma once
// The order in which the writes of each file were asked for, over both ways a file is written: the
// write engine's queue and the editors' direct writes. Each write takes a number when it is asked;
// a write of a file starts only once every write of that file asked before it has ended, so two
// writes of one file never run at once and the last one asked for is the last one written.
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace pellora {

class WriteOrder {
 public:
  using Number = std::uint64_t;
  // Who asked: the write engine's queue or a direct write.
  enum class Writer { queued, direct };

  static WriteOrder& shared();

  // One number for writes of these files asked together; each must end once.
  Number ask(Writer writer, std::span<const std::string> paths);
  Number ask(Writer writer, const std::string& path);
  // The file's write of that number has ended: written, failed or not made at all.
  void end(const std::string& path, Number number);
  // Whether a write of the file asked before `number` has not ended yet.
  bool earlierUnended(const std::string& path, Number number) const;
  // Blocks until every write of the file asked before `number` has ended.
  void waitForEarlier(const std::string& path, Number number);
  // Whether `writer` has asked for a write of the file after `number`.
  bool askedSince(const std::string& path, Number number, Writer writer) const;
  // The files with a write asked for that has not ended (waiting or running), the first asked first.
  std::vector<std::string> unendedFiles() const;

 private:
  struct File {
    std::set<Number> unended;
    Number lastQueued = 0;
    Number lastDirect = 0;
  };
  void askLocked(Writer writer, const std::string& path, Number number);

  mutable std::mutex mutex_;
  std::condition_variable ended_;
  Number next_ = 1;
  // Kept for every file once written, so that a later ask still sees who wrote it since.
  std::unordered_map<std::string, File> files_;
};

}  // namespace pellora
