#pragma once
// What an editor knows of the writes it starts: which one it started last, whether the user has
// typed since that one began, and, once it has ended, that the next update of the editor shows
// what the files hold instead of the typed value. Main thread only.
#include <utility>

namespace pellora {

class EditorWrites {
 public:
  // The number the next write gets once it is queued; handed to what the write calls at its end.
  unsigned nextWrite() const { return started_ + 1; }
  // How many writes have been queued.
  unsigned startedCount() const { return started_; }
  // The write numbered nextWrite() was queued.
  void started() {
    ++started_;
    typedSinceLastBegan_ = false;
    showFiles_ = false;
  }
  void typed() { typedSinceLastBegan_ = true; }
  // The user has typed since the last write began, or ever when none has.
  bool typedSinceLastBegan() const { return typedSinceLastBegan_; }
  // The write has ended and its files have been read again: true when it was the last one started
  // and the user has not typed since it began; the next update then shows the files.
  bool ended(unsigned write) {
    if (write == started_ && !typedSinceLastBegan_) showFiles_ = true;
    return showFiles_;
  }
  // Asked by each update: true once after ended() said so, unless the user has typed since.
  bool takeShowFiles() { return std::exchange(showFiles_, false) && !typedSinceLastBegan_; }

 private:
  unsigned started_ = 0;
  bool typedSinceLastBegan_ = false;
  bool showFiles_ = false;
};

}  // namespace pellora
