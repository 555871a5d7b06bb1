#include "location/InterruptedWriteRecovery.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"

namespace pellora {
namespace {
namespace fs = std::filesystem;

// The write script's names for a write's hidden copy and its marker: ".NAME.pellora-PID-N" and
// that name followed by ".ready".
bool isLeftoverName(std::string name) {
  if (name.size() > 6 && name.compare(name.size() - 6, 6, ".ready") == 0) name.resize(name.size() - 6);
  if (name.empty() || name[0] != '.') return false;
  const auto at = name.rfind(".pellora-");
  if (at == std::string::npos || at == 0) return false;
  const std::string numbers = name.substr(at + 9);
  const auto dash = numbers.find('-');
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  return dash != std::string::npos && digits(numbers.substr(0, dash)) && digits(numbers.substr(dash + 1));
}

bool holdsLeftovers(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (isLeftoverName(it->path().filename().string())) return true;
  }
  return false;
}

// Each run also recovers the temporary folder, where the writes into folders that are not
// writable keep their copies.
void runRecovery(const std::vector<std::string>& folders) {
  const auto script = platform::resourcePath("set_tag", "pl");
  if (!script) return;
  // A few hundred folders a run keep the command line short.
  constexpr std::size_t perRun = 200;
  for (std::size_t first = 0; first == 0 || first < folders.size(); first += perRun) {
    platform::Process::Options options;
    options.executable = script->string();
    options.arguments = {"--recover"};
    for (std::size_t i = first; i < folders.size() && i < first + perRun; ++i) options.arguments.push_back(folders[i]);
    options.workingDirectory = script->parent_path().string();
    options.output = platform::Process::Output::discard;
    std::string error;
    const auto task = platform::Process::launch(options, &error);
    if (!task) {
      platform::printLine("Recovery of interrupted writes failed: " + error);
      return;
    }
    if (const int status = task->waitUntilExit(); status != 0) {
      platform::printLine("Recovery of interrupted writes ended with status " + std::to_string(status));
    }
  }
}
}  // namespace

namespace {
using Paths = std::unordered_set<std::string>;

// Adds to `found` the folders of the source (a file's own folder, or the folder and those below it)
// that hold leftovers, listing none that `listed` holds and adding those it lists. False when
// `cancelled` answered true before the source was done.
bool findLeftovers(const std::string& source, bool isFolder, Paths& listed, const std::function<bool()>& cancelled,
                   std::vector<std::string>& found) {
  const auto check = [&](std::string folder) {
    if (!listed.insert(folder).second || !holdsLeftovers(folder)) return;
    found.push_back(std::move(folder));
  };
  if (!isFolder) {
    if (const auto slash = source.rfind('/'); slash != std::string::npos) check(source.substr(0, slash == 0 ? 1 : slash));
    return true;
  }
  check(source);
  std::error_code error;
  fs::recursive_directory_iterator it(source, fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_directory(typeError) || it->is_symlink(typeError)) continue;
    if (cancelled && cancelled()) return false;
    if (it->path().filename().string().front() == '.') {
      it.disable_recursion_pending();
      continue;
    }
    check(it->path().string());
  }
  return true;
}
}  // namespace

std::vector<std::string> InterruptedWriteRecovery::foldersWithLeftovers(const std::string& source) {
  Paths listed;
  std::vector<std::string> found;
  std::error_code error;
  findLeftovers(source, fs::is_directory(source, error), listed, nullptr, found);
  return found;
}

bool InterruptedWriteRecovery::recoverOnce(const std::vector<std::string>& sources, const std::function<bool()>& cancelled,
                                           const std::function<bool(std::size_t source)>& isFolder) {
  static std::mutex mutex;
  // A source is walked, and a folder listed, once per process.
  static auto* recovered = new Paths;
  static auto* listedFolders = new Paths;
  static bool temporaryFolderSeen = false;
  // One recovery at a time.
  std::lock_guard guard(mutex);
  std::error_code error;
  const bool inTemporaryFolder = !temporaryFolderSeen && holdsLeftovers(fs::temp_directory_path(error));
  temporaryFolderSeen = true;
  std::vector<std::string> folders;
  bool complete = true;
  for (std::size_t index = 0; index < sources.size(); ++index) {
    const std::string& source = sources[index];
    if (recovered->contains(source)) continue;
    if (cancelled && cancelled()) {
      complete = false;
      break;
    }
    const bool folder = isFolder ? isFolder(index) : fs::is_directory(source, error);
    if (!findLeftovers(source, folder, *listedFolders, cancelled, folders)) {
      complete = false;
      break;
    }
    recovered->insert(source);
  }
  // Also when cancelled: the folders found are marked listed, so they are recovered now.
  if (folders.empty() && !inTemporaryFolder) return complete;
  platform::printLine("Finishing or undoing interrupted writes (" + std::to_string(folders.size()) + " folders)");
  runRecovery(folders);
  return complete;
}

}  // namespace pellora
