#pragma once
// One running extract script: the child process, its pipes, and the tag lists and geolocation
// switch it was started with. Performs one request and answer at a time.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Process.h"

namespace pellora {

class ExifToolProcess {
 public:
  // Waits for the script's next output during an answer; false once the answer is given up.
  using AnswerWait = std::function<bool(platform::Process&)>;
  // Gives an answer up after `seconds` without output.
  static AnswerWait timeLimit(double seconds);

  struct Configuration {
    std::string launchPath;              // the script, executed directly (it names its interpreter)
    std::vector<std::string> whiteList;  // EXIFTOOL_INCLUDE_TAGS
    std::vector<std::string> rawWhiteList;  // EXIFTOOL_INCLUDE_RAW_TAGS
    bool geolocation = false;            // EXIFTOOL_ENABLE_GEOLOCATION
    AnswerWait awaitOutput = timeLimit(60);
  };

  // Starts the script in its own folder; none, with the reason in `error`, when it cannot start.
  static std::unique_ptr<ExifToolProcess> start(Configuration configuration, std::string* error = nullptr);

  // Sends the path and waits until the answer ends with the end marker (or the marker and one line
  // break), the script's output ends, or the wait gives up (then the script is ended and the
  // answer is empty). Each invalid UTF-8 sequence becomes U+FFFD. No value when the script has
  // gone: the request could not be written, or the output ended before any answer. The request is
  // one line whatever the path holds (ExtractExchange::encodedPathPrefix).
  std::optional<std::string> obtainStrippedString(std::string_view path);

  // True once the script has ended or been given up; it answers nothing more.
  bool hasEnded() const { return task_ == nullptr; }

  const Configuration& configuration() const { return configuration_; }

 private:
  ExifToolProcess(Configuration configuration, std::unique_ptr<platform::Process> task);

  Configuration configuration_;
  std::unique_ptr<platform::Process> task_;
};

}  // namespace pellora
