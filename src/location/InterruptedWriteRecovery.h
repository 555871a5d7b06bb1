#pragma once
// Writes killed in an earlier run (the program ended mid-copy) leave a hidden copy of the new
// content beside the file, and a marker once the copy over the file has begun. Before the files of
// a source are listed and read, the write script's recovery finishes or undoes each such write in
// the source's folder and its subfolders, so that no file stays partly rewritten.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pellora {

class InterruptedWriteRecovery {
 public:
  InterruptedWriteRecovery() = delete;

  // Recovers the folders of the sources not recovered before in this process, and the first time
  // the temporary folder (the copies of writes into folders that are not writable). A folder is
  // listed once, however many of its files are sources. Blocks while the script runs: for a worker
  // thread (the file list's scan), never the main thread. `cancelled` is asked as the folders are
  // listed: once it answers true the listing stops, the folders found by then are recovered, and
  // false is returned; the sources not listed are listed by a later call. `isFolder` tells whether
  // sources[i] is a folder (following a final symbolic link), for a caller that has looked already;
  // without it each source is looked at here.
  static bool recoverOnce(const std::vector<std::string>& sources, const std::function<bool()>& cancelled = nullptr,
                          const std::function<bool(std::size_t source)>& isFolder = nullptr);

  // The source's folder (a file's own folder) and those below it, hidden ones left out as the
  // scan leaves them out, that hold a killed write's hidden copy or marker.
  static std::vector<std::string> foldersWithLeftovers(const std::string& source);
};

}  // namespace pellora
