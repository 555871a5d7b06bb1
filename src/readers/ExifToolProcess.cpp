/*
 * Starts the extract script as a child process, passing its tag lists, geolocation switch and
 * UTF-8 settings through environment variables, then trades one request line for one answer over
 * its stdin and stdout pipes. start has to succeed before any request. Once a wait gives up or the
 * output ends, the process is dropped and every later request returns no value. Each answer is
 * read until the end marker closes it, and then its invalid UTF-8 is replaced.
 */
#include "readers/ExifToolProcess.h"

#include <filesystem>

#include "platform/core/Base64.h"
#include "platform/core/UnicodeText.h"
#include "readers/ExtractExchange.h"

namespace pellora {
namespace {
// Joins with commas and no spaces: {"A", "B"} gives "A,B", and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& list) {
  std::string text;
  for (const auto& entry : list) {
    if (!text.empty()) text += ',';
    text += entry;
  }
  return text;
}

std::string requestLine(std::string_view path) {
  // A path such as /a/b.jpg goes out as is. A relative path, or one holding a line feed, goes out
  // as the prefix followed by the Base64 of its bytes.
  const bool plain = path.starts_with('/') && path.find('\n') == std::string_view::npos;
  std::string line = plain ? std::string(path) : std::string(ExtractExchange::encodedPathPrefix) + platform::base64Encoded(path);
  line += '\n';
  return line;
}

bool answerIsComplete(std::string_view buffer) {
  if (buffer.ends_with('\n')) buffer.remove_suffix(1);
  return buffer.ends_with(ExtractExchange::endMarker);
}

}  // namespace

ExifToolProcess::AnswerWait ExifToolProcess::timeLimit(double seconds) {
  return [seconds](platform::Process& task) { return task.waitForOutput(seconds); };
}

// The child gets the parent's environment with these keys overridden. A failed launch returns
// nullptr and leaves the reason to Process::launch.
std::unique_ptr<ExifToolProcess> ExifToolProcess::start(Configuration configuration, std::string* error) {
  auto environment = platform::Process::currentEnvironment();
  environment["EXIFTOOL_CHARSET"] = "utf8";
  environment["EXIFTOOL_CHARSET_FILENAME"] = "utf8";
  environment["EXIFTOOL_INCLUDE_TAGS"] = joined(configuration.whiteList);
  environment["EXIFTOOL_INCLUDE_RAW_TAGS"] = joined(configuration.rawWhiteList);
  environment["EXIFTOOL_ENABLE_GEOLOCATION"] = configuration.geolocation ? "1" : "0";

  platform::Process::Options options;
  options.executable = configuration.launchPath;
  options.environment = std::move(environment);
  options.workingDirectory = std::filesystem::path(configuration.launchPath).parent_path().string();
  options.pipeStdin = true;
  options.output = platform::Process::Output::pipe;
  auto task = platform::Process::launch(options, error);
  if (!task) return nullptr;
  return std::unique_ptr<ExifToolProcess>(new ExifToolProcess(std::move(configuration), std::move(task)));
}

ExifToolProcess::ExifToolProcess(Configuration configuration, std::unique_ptr<platform::Process> task)
    : configuration_(std::move(configuration)), task_(std::move(task)) {}

std::optional<std::string> ExifToolProcess::obtainStrippedString(std::string_view path) {
  if (!task_ || !task_->writeToStdin(requestLine(path))) return std::nullopt;
  std::string buffer;
  for (;;) {
    if (!configuration_.awaitOutput(*task_)) {
      task_.reset();  // ends and reaps the script
      // A given-up wait returns an empty answer rather than nullopt, so a caller can tell a slow
      // script from one that had already gone.
      return std::string();
    }
    const std::string data = task_->readOutput();
    if (data.empty()) {
      task_.reset();
      // The script ended before answering: it was gone before the request reached it.
      if (buffer.empty()) return std::nullopt;
      break;
    }
    buffer += data;
    // The whole buffer is checked each time, because the marker may arrive split across reads.
    if (answerIsComplete(buffer)) break;
  }
  // Each invalid sequence on its own: no other byte of the answer is read differently for it, so no
  // decoding can turn value bytes into a line break.
  return platform::withInvalidUtf8Replaced(buffer);
}

}  // namespace pellora
