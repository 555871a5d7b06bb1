#pragma once
// Writes tags into one media file through the write script: one script process per file, started
// with an argument vector (the path, the placeholder "<none>", then each tag name followed by its
// value in Base64), judged by its exit status and output. After a successful write the file's dates
// and attributes are put back as they were before.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FileAttributes.h"

namespace pellora {

class ExifWriteManager {
 public:
  // The process-wide manager, over the bundle's write script.
  static ExifWriteManager& shared();

  // A manager over another script (tests); none means the bundle's "set_tag.pl".
  explicit ExifWriteManager(std::optional<std::string> scriptPath = std::nullopt);

  // Runs the script for the file and the flat tag/value list; true when it exited with status 0.
  // On failure `errorMessage` receives a short reason. Blocks until the script has ended; two
  // writes of one file (from any thread) take turns.
  bool setTagsOfFile(const std::string& path, const std::vector<std::string>& tagValuePairs,
                     std::string* errorMessage = nullptr) const;

  // The program ends before its writes: no script starts any more (a write asked for fails), and
  // the scripts running are stopped. Returns once each of them has ended. Any thread.
  static void stopWriting();
  // Scripts may start again (tests).
  static void resumeWriting();

  // The script's arguments: the path, "<none>", then tag and Base64 value per pair; an unpaired
  // last tag is left out.
  static std::vector<std::string> scriptArguments(const std::string& path, const std::vector<std::string>& tagValuePairs);

  // The failure message of a write that found no room on the disk.
  static constexpr std::string_view diskFullMessage = "Disk is full";

  // The short failure message for the script's output and exit status.
  static std::string parseExifToolError(std::string_view output, int terminationStatus);

  // Puts back the access and modification times (to the nanosecond), the permissions and the owner
  // read before the write; nothing without them. Failures are printed, never returned.
  static void reapplyExistingAttributes(const std::optional<platform::FileAttributes>& attributes,
                                        const std::string& path);

 private:
  std::optional<std::string> scriptPath_;
};

}  // namespace pellora
