#pragma once
// The order in which the writes of each file were asked for, over both ways a file is written: the
// write engine's queue and the editors' direct writes. Each write takes a number when it is asked;
// a write of a file starts only once every write of that file asked before it has ended, so two
// writes of one file never run at once and the last one asked for is the last one written.
// A program that ends before its writes stops them: no write begins any more, the ones under way
// are waited for, and what was not made is told.
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <map>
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

  // A write of the file, for the turns of these numbers, begins; false once writes have stopped:
  // it is then not made, and its turns stay unended.
  bool begin(const std::string& path, std::span<const Number> numbers);
  // The write begun has ended: its file holds what it asked for (`landed`), or not. Its turns
  // are ended with end() as ever.
  void finish(const std::string& path, bool landed);

  // The writes the program ends without: each file once, in the order its unmade write was asked.
  struct Unmade {
    std::vector<std::string> notWritten;    // a write of the file never began
    std::vector<std::string> perhapsWritten;  // its write was under way, and did not say that it landed
  };
  // The program ends before its writes: from now on no write begins. `stopUnderWay` stops the
  // writes under way (it kills the write script); this returns once each of them has finished.
  Unmade stop(const std::function<void()>& stopUnderWay);
  // Writes may begin again (tests).
  void resume();

 private:
  struct File {
    std::set<Number> unended;
    Number lastQueued = 0;
    Number lastDirect = 0;
  };
  void askLocked(Writer writer, const std::string& path, Number number);

  mutable std::mutex mutex_;
  // Writes that began and have not finished, by file: the numbers whose turns they write.
  std::map<std::string, std::set<Number>> underWay_;
  std::vector<std::string> notLanded_;
  bool stopped_ = false;
  std::condition_variable ended_;
  Number next_ = 1;
  // Kept for every file once written, so that a later ask still sees who wrote it since.
  std::unordered_map<std::string, File> files_;
};

}  // namespace pellora
