/*
 * Writes tags into a file by running the write script as a child process, and turns its outcome
 * into true or a short reason. Each write holds the file's write turn from before it reads the
 * file's attributes until it has put them back. All managers share one registry of running script
 * processes under one mutex. A write registers its process before it releases the mutex.
 * stopWriting sets the stopped flag, terminates each registered process and waits on the condition
 * variable until every write has removed its own.
 */
#include "location/ExifWriteManager.h"

#include <array>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include "readers/FileOperationLock.h"
#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/UnicodeText.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora {
namespace {
// Passed as the script's second argument, between the path and the tag pairs.
constexpr const char* placeholder = "<none>";

// Failure keywords of the script's output and their messages, in the order they are looked for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> keywordMessages{{
    {"Permission denied", "Permission denied"},
    {"File not found", "File not found"},
    {"does not exist", "File not found"},
    {"read-only", "File is read-only"},
    {"locked", "File is locked"},
    {"in use", "File is in use"},
    {"No space", ExifWriteManager::diskFullMessage},
    {"Disk full", ExifWriteManager::diskFullMessage},
}};

// True for an empty line too, and for one of spaces and tabs only; other whitespace counts as
// content.
bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// The scripts running, of every manager, and whether the program has stopped writing.
struct RunningScripts {
  // Guards both `running` and `stopped`; writers and stopWriting take it in turn.
  std::mutex mutex;
  // Notified by each write after it removes its process, so that stopWriting can recheck
  // `running`.
  std::condition_variable ended;
  std::set<platform::Process*> running;
  bool stopped = false;
};

// Shared by every manager, whichever script path it uses.
RunningScripts& runningScripts() {
  static auto* scripts = new RunningScripts;  // kept to the end: a write may end during exit
  return *scripts;
}
}  // namespace

void ExifWriteManager::stopWriting() {
  RunningScripts& scripts = runningScripts();
  std::unique_lock guard(scripts.mutex);
  scripts.stopped = true;
  for (platform::Process* script : scripts.running) script->terminate();
  // The wait releases the mutex, which lets each write take it to erase its process; the predicate
  // rechecks after every wake-up, so the call returns only on an empty set.
  scripts.ended.wait(guard, [&] { return scripts.running.empty(); });
}

void ExifWriteManager::resumeWriting() {
  const std::lock_guard guard(runningScripts().mutex);
  runningScripts().stopped = false;
}

// Never destroyed, like the registry, so it stays usable from threads that outlive static
// destruction.
ExifWriteManager& ExifWriteManager::shared() {
  static ExifWriteManager* manager = new ExifWriteManager();
  return *manager;
}

ExifWriteManager::ExifWriteManager(std::optional<std::string> scriptPath) : scriptPath_(std::move(scriptPath)) {}

std::vector<std::string> ExifWriteManager::scriptArguments(const std::string& path,
                                                           const std::vector<std::string>& tagValuePairs) {
  std::vector<std::string> arguments{path, placeholder};
  // Written as i + 1 < size so that an empty list ends the loop at once, with no unsigned
  // underflow.
  for (size_t i = 0; i + 1 < tagValuePairs.size(); i += 2) {
    arguments.push_back(tagValuePairs[i]);
    arguments.push_back(platform::base64Encoded(tagValuePairs[i + 1]));
  }
  return arguments;
}

bool ExifWriteManager::setTagsOfFile(const std::string& path, const std::vector<std::string>& tagValuePairs,
                                     std::string* errorMessage) const {
  // Stores the reason only when the caller passed somewhere to keep it; always yields false.
  const auto fail = [&](std::string message) {
    if (errorMessage) *errorMessage = std::move(message);
    return false;
  };
  std::error_code error;
  // The error_code overload does not throw: a missing path is simply not a directory and goes on
  // to the script.
  if (std::filesystem::is_directory(path, error)) return fail("Path is a directory");

  std::optional<std::string> script = scriptPath_;
  if (!script) {
    if (const auto found = platform::resourcePath("set_tag", "pl")) script = found->string();
  }
  if (!script || !std::filesystem::exists(*script, error)) return fail("Failed to locate exiftool");

  // Held until the function returns, so the attribute read, the script run and the restore all
  // happen within one turn.
  FileOperationLock::WriteTurn turn(FileOperationLock::shared(), path);
  // Read before the script runs, so the restore puts back the state from before the write; an
  // empty result skips the restore.
  const auto attributes = platform::FileAttributes::read(path);

  platform::Process::Options options;
  options.executable = *script;
  options.arguments = scriptArguments(path, tagValuePairs);
  options.workingDirectory = std::filesystem::path(*script).parent_path().string();
  options.pipeStdin = true;  // closed at once: the script reads nothing
  options.output = platform::Process::Output::pipeWithStderr;
  std::string launchError;
  RunningScripts& scripts = runningScripts();
  // Held from the stopped check through the launch to the registration.
  std::unique_lock running(scripts.mutex);
  // Started under the lock, so that a stop either refuses it or finds it running.
  if (scripts.stopped) return fail("Not written: the program ends");
  const auto task = platform::Process::launch(options, &launchError);
  if (!task) {
    const std::string line = "Failed to run task: " + launchError;
    platform::platformLog(line);
    return fail("Failed to launch exiftool: " + launchError);
  }
  // Registered before the mutex is released, so a stopWriting that follows finds and terminates
  // this process.
  scripts.running.insert(task.get());
  // Released before the long read and wait, so other writes and stopWriting are not held up by
  // this script.
  running.unlock();
  task->closeStdin();
  // Drained while the script runs: a full pipe would stall it.
  const std::string output = platform::withInvalidUtf8Replaced(task->readOutputToEnd());
  const int status = task->waitUntilExit();
  // Erased under the mutex; the notification follows the unlock, so that the waiter can take the
  // mutex as soon as it wakes.
  running.lock();
  scripts.running.erase(task.get());
  running.unlock();
  scripts.ended.notify_all();
  // The restore runs only after a write that exited with status 0.
  if (status == 0) {
    reapplyExistingAttributes(attributes, path);
    return true;
  }
  return fail(parseExifToolError(output, status));
}

std::string ExifWriteManager::parseExifToolError(std::string_view output, int terminationStatus) {
  // The first keyword found in table order wins: output holding both "locked" and "No space" gives
  // "File is locked". Matching is case-sensitive, so "Read-only" matches nothing.
  for (const auto& [keyword, message] : keywordMessages) {
    if (output.find(keyword) != std::string_view::npos) return std::string(message);
  }
  // The first line that holds something: output beginning with a line break still has a reason.
  size_t start = 0;
  // Example: output "\n  \nError: bad tag\n" skips the empty line and the blank one and returns
  // "Error: bad tag".
  while (start < output.size()) {
    size_t end = start;
    while (end < output.size() && lineBreakLength(output, end) == 0) ++end;
    const std::string_view line = output.substr(start, end - start);
    if (!isBlank(line)) return std::string(line);
    // Steps past the whole break, however long lineBreakLength says it is; at the end of the
    // output it adds nothing, so the loop ends.
    start = end + (end < output.size() ? lineBreakLength(output, end) : 0);
  }
  // Reached for empty output or output of blank lines only, e.g. "Unknown error (exit code 2)".
  return "Unknown error (exit code " + std::to_string(terminationStatus) + ")";
}

void ExifWriteManager::reapplyExistingAttributes(const std::optional<platform::FileAttributes>& attributes,
                                                 const std::string& path) {
  if (!attributes) return;
  std::string error;
  // The times are put back first. The state read after this step is what the birth time,
  // permissions and owner are compared against.
  if (!platform::FileAttributes::setTimes(path, attributes->accessTime, attributes->modificationTime, &error)) {
    platform::platformLog("Failed to set modification date: " + error);
  }
  // Read again so that only what differs from the old state is set; if it cannot be read, nothing
  // more is done.
  const auto now = platform::FileAttributes::read(path);
  if (!now) return;
  // Linux cannot set a birth time: it survives only because the script writes in place.
  if (attributes->birthTime && now->birthTime && *attributes->birthTime != *now->birthTime) {
    platform::platformLog("Failed to set creation date: the file system keeps its own");
  }
  error.clear();
  // Only when they differ: an unchanged file makes no call.
  if (now->permissions != attributes->permissions &&
      !platform::FileAttributes::setPermissions(path, attributes->permissions, &error)) {
    platform::platformLog("Failed to set remaining attributes: " + error);
  }
  // A change in either the owner or the group sends both old values together.
  if ((now->owner != attributes->owner || now->group != attributes->group) &&
      !platform::FileAttributes::setOwner(path, attributes->owner, attributes->group, &error)) {
    platform::platformLog("Failed to set remaining attributes: " + error);
  }
}

}  // namespace pellora
