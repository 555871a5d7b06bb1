#pragma once
// A lock file in the user's runtime folder, locked with flock (LOCK_EX or LOCK_SH) for as long as
// this object holds it. The desktop may clean up files of that folder that are not touched for
// hours, unless their sticky bit is set, and a user may remove them by hand: the file carries the
// sticky bit, and keepInPlace() puts back a file that was removed or replaced, locked again.
// Any thread; one object is used by one thread at a time.
#include <string>

namespace pellora::platform {

class RuntimeLockFile {
 public:
  enum class Result {
    locked,         // held now
    heldElsewhere,  // another open file holds a lock that this one's mode conflicts with
    unavailable,    // the file cannot be made or opened
  };

  RuntimeLockFile() = default;
  ~RuntimeLockFile();
  RuntimeLockFile(RuntimeLockFile&& other) noexcept;
  RuntimeLockFile& operator=(RuntimeLockFile&& other) noexcept;
  RuntimeLockFile(const RuntimeLockFile&) = delete;
  RuntimeLockFile& operator=(const RuntimeLockFile&) = delete;

  // Opens the file (made when missing) and locks it as `mode` without waiting. The file stays
  // open after `heldElsewhere`, so that lock() may try again.
  Result open(const std::string& path, int mode);
  // The open file locked as `mode` without waiting (a held lock changes its mode); false when
  // another holds a conflicting lock.
  bool lock(int mode);
  bool isHeld() const { return held_; }
  bool isOpen() const { return fd_ >= 0; }
  // Unlocks and closes the file; the file itself stays.
  void close();
  // While held: a file no longer under its path (removed, or another put there) is replaced by a
  // new one, locked as before. A file another holds a lock on is left to it.
  void keepInPlace();

 private:
  std::string path_;
  int fd_ = -1;
  int mode_ = 0;
  bool held_ = false;
};

}  // namespace pellora::platform
