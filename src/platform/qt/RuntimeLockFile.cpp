/*
 * Holds a lock file with flock and restores it when its path stops naming the open file. open()
 * creates and locks the file; lock() retries or changes the mode on the same descriptor; close()
 * drops the descriptor and its lock together. keepInPlace() compares the device and inode under
 * the path with the open descriptor's, and swaps in a freshly opened file only once that file is
 * locked and found under the path.
 */
#include "platform/qt/RuntimeLockFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pellora::platform {

namespace {
// Owner only, and sticky: the runtime folder's cleanup leaves it alone.
constexpr mode_t lockFileMode = S_IRUSR | S_IWUSR | S_ISVTX;

bool flockWithoutWaiting(int fd, int mode) {
  // LOCK_NB makes the call return at once; only an interruption by a signal is retried, and any
  // other failure, including a lock held elsewhere, gives false.
  while (::flock(fd, mode | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Whether the path names the open file.
bool namesFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  // lstat, so a symlink placed at the path counts as another file rather than the one it points
  // to.
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}
}  // namespace

RuntimeLockFile::~RuntimeLockFile() { close(); }

RuntimeLockFile::RuntimeLockFile(RuntimeLockFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      mode_(other.mode_),
      held_(std::exchange(other.held_, false)) {}

RuntimeLockFile& RuntimeLockFile::operator=(RuntimeLockFile&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    mode_ = other.mode_;
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

RuntimeLockFile::Result RuntimeLockFile::open(const std::string& path, int mode) {
  close();
  path_ = path;
  // O_NOFOLLOW makes a symlink at the path fail the open, which gives `unavailable`.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, lockFileMode);
  if (fd_ < 0) return Result::unavailable;
  ::fchmod(fd_, lockFileMode);  // one made before, or under another umask
  return lock(mode) ? Result::locked : Result::heldElsewhere;
}

bool RuntimeLockFile::lock(int mode) {
  if (fd_ < 0 || !flockWithoutWaiting(fd_, mode)) return false;
  mode_ = mode;
  held_ = true;
  return true;
}

void RuntimeLockFile::close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  // Closing the descriptor is what releases the flock; held_ is reset even when no file was open.
  held_ = false;
}

void RuntimeLockFile::keepInPlace() {
  if (!held_ || namesFile(path_, fd_)) return;
  RuntimeLockFile again;
  // When the new file cannot be locked, or was replaced again meanwhile, this object keeps its old
  // descriptor and lock; otherwise the move closes the old one.
  if (again.open(path_, mode_) != Result::locked || !namesFile(path_, again.fd_)) return;
  *this = std::move(again);
}

}  // namespace pellora::platform
