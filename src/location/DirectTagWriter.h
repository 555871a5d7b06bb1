#pragma once
// The editors' direct write: each selected file in turn gets its tags through the write script,
// on the calling (main) thread, and is read again at once. The write takes the file's write turn,
// so it never runs beside the write engine's write of the same file. Failures are gathered and
// shown in one alert when every file has been tried.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pellora {

class Node;

class DirectTagWriter {
 public:
  DirectTagWriter() = delete;

  using PairsForPath = std::function<std::vector<std::string>(const std::string& path)>;
  // The write of one file; false with a reason on failure. None: the write script.
  using WriteFile = std::function<bool(const std::string& path, const std::vector<std::string>& tagValuePairs,
                                       std::string* message)>;

  // Writes each node's pairs, reads it again and runs `afterEachFile`; then reports failures.
  // Answers the number of files that failed.
  static std::size_t writeEachFile(const std::vector<std::shared_ptr<Node>>& nodes, const PairsForPath& pairsFor,
                                   const std::function<void()>& afterEachFile = {});

  // Replaces the write for tests; none restores the script.
  static void installWriteFile(WriteFile writeFile);
};

}  // namespace pellora
